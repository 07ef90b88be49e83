/*
 * Checks how the launcher finds the app bundle around an executable path and how it decides
 * whether the app is already running. The running check is fed a made-up process table in a
 * temporary folder, where each entry holds an exe link and a cmdline file. Entries are added one
 * by one and the answer is asked again in between, so the order of the steps is part of the test.
 */
#include "ai_connect/app_launcher.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "base/testing/temp_folder.h"
#include "platform/peer_credentials.h"

namespace sound_app::ai_connect {
namespace {

// The innermost folder ending in .app wins, so Inner.app is chosen over Outer.app. A bare ".app"
// has no name before the ending and does not count, nor does ".apps".
TEST(AppLauncher, FindsTheBundleAroundTheExecutable) {
  const struct {
    const char* executable;
    std::optional<std::string> bundle;
  } cases[] = {
      {"/Applications/Orvandel.app/Contents/MacOS/orvandel", "/Applications/Orvandel.app"},
      {"/Applications/Orvandel.app", "/Applications/Orvandel.app"},
      {"/a/Outer.app/b/Inner.app/Contents/MacOS/x", "/a/Outer.app/b/Inner.app"},
      {"/opt/.app/bin/orvandel", std::nullopt},
      {"/opt/orvandel.apps/bin/orvandel", std::nullopt},
      {"/usr/bin/orvandel", std::nullopt},
      {"relative/My.app/x", "relative/My.app"},
  };
  for (const auto& c : cases) {
    const auto bundle = find_app_bundle(c.executable);
    EXPECT_EQ(bundle ? std::optional(bundle->string()) : std::nullopt, c.bundle) << c.executable;
  }
}

// A process table with this user's processes: which of them count as the app.
TEST(AppLauncher, RunningAppIsOneWithoutTheBridgeArgument) {
  base::testing::TempFolder table;
  const std::filesystem::path program = "/opt/orvandel/bin/orvandel";
  const auto add = [&](const std::string& pid, const std::filesystem::path& exe, std::string_view cmdline) {
    std::filesystem::create_directories(table / pid);
    // The link may dangle: its target need not exist on the machine.
    std::filesystem::create_symlink(exe, table / pid / "exe");
    table.write(pid + "/cmdline", cmdline);
  };
  // The length is given because the text holds NUL separators, which would end a plain C string: 8
  // + 1 + 5 + 1 = 15.
  add("100", program, std::string_view("orvandel\0--mcp\0", 15));
  add("101", "/usr/bin/other", std::string_view("other\0", 6));
  // Right program and no bridge argument, yet the next line expects false: an entry whose name is
  // not a number is passed over.
  add("self", program, std::string_view("orvandel\0", 9));
  EXPECT_FALSE(runs_as_app(program, table.path()));
  add("102", program, std::string_view("orvandel\0song.wav\0", 18));
  EXPECT_TRUE(runs_as_app(program, table.path()));
  add("103", program, std::string_view("orvandel\0", 9));
  // The doubled slash must not stop the path from matching the links.
  EXPECT_TRUE(runs_as_app("/opt//orvandel/bin/orvandel", table.path()));
}

// The asking process is itself a match here; it is not left out of the search.
TEST(AppLauncher, ThisTestProgramCountsAsRunning) {
  auto self = platform::current_executable();
  ASSERT_TRUE(self.has_value());
  EXPECT_TRUE(runs_as_app(*self));
}

}  // namespace
}  // namespace sound_app::ai_connect
