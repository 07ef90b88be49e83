/*
 * Runs the start-up readers against tables of input. The first test hands JSON text straight to
 * parse_recent_files; the second writes a row's files into a temporary folder and loads them
 * through load_app_state_files. A row of the second test states the outcome for the recent list,
 * the window and the preferences together, so damage to one file is seen to leave the others
 * intact.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/testing/temp_folder.h"
#include "prefs/startup_state.h"

namespace shell::prefs {
namespace {

namespace fs = std::filesystem;
using base::testing::TempFolder;

std::vector<fs::path> paths(std::initializer_list<const char*> names) {
  return std::vector<fs::path>(names.begin(), names.end());
}

// A repeated path keeps its first place: /a, /b, /a, /c gives /a, /b, /c. A path holding a NUL
// drops out alone, whereas a nested array among the paths, a second "paths" key or text after the
// closing brace empties the whole list.
TEST(StartupState, RecentDocumentsByTheStoreRules) {
  std::string many = R"({"paths": [)";
  std::vector<fs::path> first_twenty;
  // Twenty-five distinct paths go in and the first twenty are expected back, so numbers 0 to 19
  // stay and 20 to 24 are cut.
  for (int i = 0; i < 25; ++i) {
    many += (i ? ", " : "") + fmt::format(R"("/docs/{}.wav")", i);
    if (i < 20) first_twenty.emplace_back(fmt::format("/docs/{}.wav", i));
  }
  many += "]}";
  struct Row {
    std::string text;
    std::vector<fs::path> expected;
  };
  const std::vector<Row> rows = {
      {many, first_twenty},
      {R"({"paths": ["/a", "/b", "/a", "/c"]})", paths({"/a", "/b", "/c"})},
      {R"({"other": 1, "paths": ["/a"]})", paths({"/a"})},
      {R"([["/a", "/b"]])", paths({"/a", "/b"})},
      {R"({"paths": ["/a", "/nul\u0000here", "/b"]})", paths({"/a", "/b"})},
      {R"({"other": ["/a"]})", {}},
      {R"({"paths": 3})", {}},
      {R"({"paths": []})", {}},
      {R"([["/a"], ["/b"]])", {}},
      {R"({"paths": ["/a"], "paths": ["/b"]})", {}},
      {R"({"paths": [["/a"]]})", {}},
      {R"({"paths": ["/a"]} x)", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(parse_recent_files(row.text).paths, row.expected);
  }
}

TEST(StartupState, EachFileOnItsOwn) {
  struct Row {
    std::string name;
    std::vector<std::pair<std::string, std::string>> files;
    std::size_t recent;
    std::optional<WindowState> window;
    // 10 is expected wherever the preferences are absent or refused; a stored 50 comes back as 20,
    // while 0 stays 0.
    std::uint64_t recent_limit;
    // True where preferences.json exists but could not be used; a missing one, or a damaged
    // recent.json or window.json, leaves it false.
    bool unread;
  };
  const std::string recent = R"({"paths": ["/a", "/b"]})";
  const std::string window = R"({"x": 1, "y": 2, "width": 1440, "height": 900, "maximized": true})";
  const WindowState maximized{1, 2, 1440, 900, true};
  // One refused value discards the whole preferences file: recent_limit 15 beside tempo 70000
  // gives 10, not 15. The oversized row puts 2 MiB of spaces before a valid {}, so its length
  // alone is the cause.
  const std::vector<Row> rows = {
      {"empty folder", {}, 0, std::nullopt, 10, false},
      {"all three", {{"recent.json", recent}, {"window.json", window}, {"preferences.json", R"({"recent_limit": 15})"}},
       2, maximized, 15, false},
      {"limit above the store's", {{"preferences.json", R"({"recent_limit": 50})"}}, 0, std::nullopt, 20, false},
      {"limit zero", {{"preferences.json", R"({"recent_limit": 0})"}}, 0, std::nullopt, 0, false},
      {"one bad value", {{"preferences.json", R"({"recent_limit": 15, "tempo": 70000})"}}, 0, std::nullopt, 10, true},
      {"too large", {{"preferences.json", std::string(2 << 20, ' ') + "{}"}}, 0, std::nullopt, 10, true},
      {"narrow window", {{"window.json", R"({"x": 0, "y": 0, "width": 599.5, "height": 900, "maximized": false})"}},
       0, std::nullopt, 10, false},
      {"low window", {{"window.json", R"({"x": 0, "y": 0, "width": 800, "height": 439, "maximized": false})"}},
       0, std::nullopt, 10, false},
      {"smallest window", {{"window.json", R"({"x": 0, "y": 0, "width": 600, "height": 440, "maximized": false})"}},
       0, WindowState{0, 0, 600, 440, false}, 10, false},
      {"no maximized", {{"window.json", R"({"x": 0, "y": 0, "width": 800, "height": 600})"}}, 0, std::nullopt, 10,
       false},
      {"damaged recent", {{"recent.json", "{"}, {"window.json", window}, {"preferences.json", R"({"recent_limit": 3})"}},
       0, maximized, 3, false},
      {"damaged window", {{"recent.json", recent}, {"window.json", "[1, 2]"}, {"preferences.json", "{}"}}, 2,
       std::nullopt, 10, false},
      {"damaged preferences", {{"recent.json", recent}, {"window.json", window}, {"preferences.json", "{\"snap\": 1"}},
       2, maximized, 10, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempFolder temp;
    for (const auto& [name, text] : row.files) temp.write(name, text);
    // Taken after the row's files are written, so a difference at the end of the loop can only
    // come from loading.
    const std::set<std::string> before = temp.entries();
    const StartupState state = load_app_state_files(temp.path());
    EXPECT_EQ(state.recent.paths.size(), row.recent);
    EXPECT_EQ(state.window, row.window);
    EXPECT_EQ(state.preferences.recent_limit, row.recent_limit);
    EXPECT_EQ(state.preferences_unread, row.unread);
    // recent_limit alone would not show another value slipping through, so the whole record is
    // compared with the defaults.
    if (row.unread) {
      EXPECT_EQ(state.preferences, Preferences{});
    }
    EXPECT_EQ(temp.entries(), before);
  }
  const StartupState none = load_app_state_files(std::nullopt);
  EXPECT_TRUE(none.recent.paths.empty());
  EXPECT_EQ(none.window, std::nullopt);
  EXPECT_EQ(none.preferences, Preferences{});
}

}  // namespace
}  // namespace shell::prefs
