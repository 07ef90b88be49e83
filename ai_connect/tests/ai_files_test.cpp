/*
 * Exercises the listener's files on a real file system: where they lie, which modes they get, and
 * what opening does when older files or a live listener are already there. Except for the path
 * test, the cases work in a temporary folder, open a listener, then read modes and contents back
 * from disk and connect to the socket. A listener holds its socket as long as it lives, so each
 * case controls its lifetime by scope or assignment.
 */
#include "ai_connect/ai_files.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "ai_connect/local_socket.h"
#include "base/testing/temp_folder.h"

namespace sound_app::ai_connect {
namespace {

using base::testing::read_file_text;
using base::testing::TempFolder;

unsigned mode_of(const std::filesystem::path& path) {
  // Zeroed first, so a path that cannot be read gives mode 0, which matches none of the expected
  // modes.
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

// True for an empty text as well, so the caller checks the length separately.
bool is_lower_hex(const std::string& text) {
  return text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

class AiFilesTest : public ::testing::Test {
 protected:
  // Short, so that the socket path fits in the address.
  TempFolder folder_;
  // Initialised from folder_, so it has to stay declared after it.
  AiPaths paths_ = AiPaths::in(folder_ / "data");
};

// Clears XDG_DATA_HOME because it would take the place of ~/.local/share. The changes to the
// environment last for the rest of the process.
TEST(AiPathsTest, LieInTheDataFolderOfTheHome) {
  ::unsetenv("XDG_DATA_HOME");
  ::setenv("HOME", "/home/ana", 1);
  auto paths = AiPaths::for_app("hu.zorvik.sound");
  ASSERT_TRUE(paths.has_value());
#ifdef __APPLE__
  EXPECT_EQ(paths->folder, "/home/ana/Library/Application Support/hu.zorvik.sound/ai");
#else
  EXPECT_EQ(paths->folder, "/home/ana/.local/share/hu.zorvik.sound/ai");
#endif
  EXPECT_EQ(paths->secret_file, paths->folder / "secret");
  EXPECT_EQ(paths->socket_file, paths->folder / "ai.sock");

  ::setenv("HOME", "", 1);
  // An empty HOME counts as none: the folder then has to come from the user's entry in the
  // password database.
  const passwd* user = ::getpwuid(::getuid());
  ASSERT_NE(user, nullptr);
  auto fallback = AiPaths::for_app("hu.zorvik.sound");
  ASSERT_TRUE(fallback.has_value());
  EXPECT_TRUE(fallback->folder.native().starts_with(user->pw_dir)) << fallback->folder;
}

TEST_F(AiFilesTest, StartMakesPrivateFolderSocketAndSecret) {
  // The folder exists beforehand with mode 0755, so the 0700 below shows that opening tightens an
  // existing folder too.
  std::filesystem::create_directories(paths_.folder);
  ::chmod(paths_.folder.c_str(), 0755);
  auto listener = open_ai_listener(paths_);
  ASSERT_TRUE(listener.has_value()) << listener.error();
  EXPECT_EQ(mode_of(paths_.folder), 0700u);
  EXPECT_EQ(mode_of(paths_.socket_file), 0600u);
  EXPECT_EQ(mode_of(paths_.secret_file), 0600u);
  const std::string secret = read_file_text(paths_.secret_file);
  // Exactly 64 digits also means that no line end follows the secret in the file.
  EXPECT_EQ(secret.size(), 64u);
  EXPECT_TRUE(is_lower_hex(secret)) << secret;
  EXPECT_EQ(listener->secret.reveal(), secret);
  EXPECT_TRUE(connect_local(paths_.socket_file).has_value());

  const std::string first = secret;
  // Without this the next open would find a live listener and be refused, and no new secret would
  // be written.
  listener = std::unexpected(std::string());  // closes the first listener
  auto again = open_ai_listener(paths_);
  ASSERT_TRUE(again.has_value()) << again.error();
  EXPECT_NE(read_file_text(paths_.secret_file), first);
}

TEST_F(AiFilesTest, NewFoldersAreOwnerOnly) {
  auto listener = open_ai_listener(paths_);
  ASSERT_TRUE(listener.has_value()) << listener.error();
  EXPECT_EQ(mode_of(folder_ / "data"), 0700u);
  EXPECT_EQ(mode_of(paths_.folder), 0700u);
}

TEST_F(AiFilesTest, LeftOverSocketFileIsReplaced) {
  { auto crashed = open_ai_listener(paths_); }  // closed without removing its files
  // The name of a closed socket stays in the folder, and binding to an existing name fails, so
  // opening has to clear it away.
  ASSERT_TRUE(std::filesystem::exists(paths_.socket_file));
  auto listener = open_ai_listener(paths_);
  ASSERT_TRUE(listener.has_value()) << listener.error();
  EXPECT_TRUE(connect_local(paths_.socket_file).has_value());
}

TEST_F(AiFilesTest, SecondCopyIsRefusedAndLeavesTheFilesAlone) {
  auto first = open_ai_listener(paths_);
  ASSERT_TRUE(first.has_value());
  const std::string secret = read_file_text(paths_.secret_file);
  // The first listener is still alive here; that, not the mere presence of the socket file, is
  // what sets this case apart from a left-over one.
  auto second = open_ai_listener(paths_);
  ASSERT_FALSE(second.has_value());
  EXPECT_EQ(second.error(), "another copy of the app is listening");
  EXPECT_EQ(read_file_text(paths_.secret_file), secret);
  EXPECT_TRUE(connect_local(paths_.socket_file).has_value());
}

TEST_F(AiFilesTest, SocketPathLongerThanTheAddressFails) {
  // The 120 characters alone exceed the address field of a Unix socket (108 bytes on Linux, 104 on
  // macOS), yet remain a valid file name, so the error concerns the address.
  const AiPaths deep = AiPaths::in(folder_ / std::string(120, 'd'));
  auto listener = open_ai_listener(deep);
  ASSERT_FALSE(listener.has_value());
  EXPECT_EQ(listener.error(), base::IoError::from_errno(ENAMETOOLONG).message());
  auto connection = connect_local(deep.socket_file);
  ASSERT_FALSE(connection.has_value());
  EXPECT_EQ(connection.error().os_code(), ENAMETOOLONG);
}

TEST_F(AiFilesTest, BridgeReadsTheSecretFile) {
  // Blanks around the secret are trimmed, and a blank or non-UTF-8 file gives none. The last case
  // shows the read limit: of 10 spaces and 290 letters only 256 bytes are read, which leaves 256 -
  // 10 = 246 letters.
  const struct {
    std::string content;
    std::optional<std::string> expected;
  } cases[] = {
      {"abc", "abc"},
      {"  abc\n", "abc"},
      {"", std::nullopt},
      {" \n\t", std::nullopt},
      {"ab\xff", std::nullopt},
      {std::string(10, ' ') + std::string(290, 'x'), std::string(246, 'x')},
  };
  for (const auto& c : cases) {
    folder_.write("secret", c.content);
    auto secret = read_secret(folder_ / "secret");
    EXPECT_EQ(secret ? std::optional(secret->reveal()) : std::nullopt, c.expected) << c.content.size();
  }
  EXPECT_FALSE(read_secret(folder_ / "missing").has_value());
}

}  // namespace
}  // namespace sound_app::ai_connect
