/*
 * Checks the placement parser on text alone, then the file reader on a temporary folder. Each
 * table row pairs a text with the placement it must give, or with nullopt where the text has to be
 * refused.
 */
#include "prefs/window_state.h"

#include <gtest/gtest.h>

#include "base/testing/file_test_folder.h"

namespace shell::prefs {
namespace {

struct WindowCase {
  const char* text;
  std::optional<WindowState> expected;
};

// Both size bounds are inclusive: 600 by 440 and 20000 by 20000 are kept, while 599.5, 439 and
// 20000.5 are refused. The position has no such bounds, so x = -20 passes, but 1e39 exceeds the
// largest float (about 3.4e38) and is refused.
TEST(WindowStateTest, KeepsOnlyWellFormedPlacementsOfAllowedSize) {
  const std::vector<WindowCase> cases = {
      {R"({"x": -20, "y": 40, "width": 600, "height": 440, "maximized": false})",
       WindowState{-20, 40, 600, 440, false}},
      {"[10, 10, 800, 600, true]", WindowState{10, 10, 800, 600, true}},
      {R"({"x": 1, "y": 2, "width": 800, "height": 600, "maximized": false, "screen": 2})",
       WindowState{1, 2, 800, 600, false}},
      {R"({"maximized": true, "height": 20000, "width": 20000.0, "y": 0.5, "x": 0})",
       WindowState{0, 0.5, 20000, 20000, true}},
      {"  [0, 0, 600, 440, false] \n", WindowState{0, 0, 600, 440, false}},
      {R"({"x": 0, "y": 0, "width": 599.5, "height": 600, "maximized": false})", std::nullopt},
      {R"({"x": 0, "y": 0, "width": 800, "height": 20000.5, "maximized": false})", std::nullopt},
      {R"({"x": 0, "y": 0, "width": 800, "height": 439, "maximized": false})", std::nullopt},
      {R"({"x": 0, "y": 0, "width": 800, "height": 600})", std::nullopt},
      {R"({"x": 0, "x": 1, "y": 0, "width": 800, "height": 600, "maximized": false})", std::nullopt},
      {R"({"x": 0, "y": 0, "width": 800, "height": 600, "maximized": false}x)", std::nullopt},
      {R"({"x": 0, "y": 0, "width": 800, "height": 600, "maximized": 1})", std::nullopt},
      {R"({"x": "0", "y": 0, "width": 800, "height": 600, "maximized": false})", std::nullopt},
      {R"({"x": 1e39, "y": 0, "width": 800, "height": 600, "maximized": false})", std::nullopt},
      {"[1, 2, 3, 4]", std::nullopt},
      {"[1, 2, 800, 600, true, 6]", std::nullopt},
      {"", std::nullopt},
      {"null", std::nullopt},
  };
  for (const WindowCase& c : cases) {
    EXPECT_EQ(parse_window_state(c.text), c.expected) << c.text;
  }
}

class WindowStateFileTest : public base::testing::FileTestFolder {};

TEST_F(WindowStateFileTest, ReadsWindowJsonOfTheDataFolderAndNothingWithoutOne) {
  EXPECT_EQ(read_window_state(folder_), std::nullopt);
  write_text(path("window.json"), "[10, 10, 800, 600, true]");
  // The extra parentheses keep the commas inside the braces from being taken as separators of
  // macro arguments.
  EXPECT_EQ(read_window_state(folder_), (WindowState{10, 10, 800, 600, true}));
  EXPECT_EQ(read_window_state(std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace shell::prefs
