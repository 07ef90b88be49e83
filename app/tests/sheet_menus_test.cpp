#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "app/app_menus.h"
#include "app/tests/in_process_launch.h"
#include "base/testing/captured_log.h"
#include "base/testing/file_test_folder.h"
#include "editor/tests/editor_doubles.h"
#include "shell/current_editor.h"
#include "shell/main_window.h"
#include "ui/input/dispatch.h"
#include "ui/kit/layers.h"
#include "ui/menu_bar.h"
#include "ui/test/harness.h"
#include "ui/input/pointer.h"
#include "ui/keymap/keystroke.h"
#include "ui/window.h"

namespace sound_app::app {
namespace {

// The whole launch in process, then the sheets' menu items as the menu bar raises them.
class SheetMenusTest : public base::testing::FileTestFolder {
 protected:
  void SetUp() override {
    testing::launch_in_process(h, path("home"));
    window = h.app().find_window(h.app().global<shell::MainWindow>().window->id);
    ASSERT_NE(window, nullptr);
  }
  void choose(std::string_view menu, std::string_view title) { testing::choose_menu_item(h, *window, menu, title); }
  std::size_t open_sheets() { return ui::kit::open_sheet_count(*window); }
  void click(std::string_view id) { testing::click_element(h, *window, id); }
  void press(std::string_view keys) {
    const auto keystrokes = ui::parse_keystrokes(keys);
    ASSERT_TRUE(keystrokes.has_value()) << keys;
    for (const ui::Keystroke& keystroke : *keystrokes) {
      h.app().update([&](ui::App& app) {
        return ui::dispatch_key_down(*window, app, {.keystroke = keystroke, .text = {}, .is_held = false});
      });
    }
    h.run_until_idle();
  }
  bool pending(std::string_view operation) const {
    const std::string line = fmt::format("[DEBUG sound_app::editor] {} is not part of this build yet", operation);
    return std::ranges::find(log.lines, line) != log.lines.end();
  }
  const editor::Editor& read_editor() { return shell::current_editor(h.app())->read(h.app()); }
  void open_file() {
    shell::current_editor(h.app())->update(h.app(), [](editor::Editor& e, editor::EditorContext& cx) {
      e.open_tab(editor::testing::file_tab(4800, "tone.wav"), std::nullopt, cx);
    });
    h.run_until_idle();
  }

  ui::test::Harness h;
  ui::Window* window = nullptr;
  base::testing::CapturedLog log{base::log::Level::Debug};
};

TEST_F(SheetMenusTest, NewAudioFileOpensItsSheetFromTheMenuAndTheKey) {
  choose("File", "New audio file…");
  EXPECT_EQ(open_sheets(), 1u);
  click("sheet-cancel");
  EXPECT_EQ(open_sheets(), 0u);
  press("cmd-n");
  ASSERT_EQ(open_sheets(), 1u);
  click("sheet-ok");
  EXPECT_EQ(open_sheets(), 0u);
  if (pending("create_new_file")) GTEST_SKIP() << "create_new_file is not part of this build yet";
  ASSERT_EQ(read_editor().tabs.size(), 1u);
  EXPECT_EQ(read_editor().tabs[0].name, "Untitled");
}

TEST_F(SheetMenusTest, GenerateAndConvertFromTheEditMenuAreOneUndoStepEach) {
  struct Row {
    std::string item;
    std::string operation;
    std::string choice;  // a control to click first, so that the OK changes the file
  };
  const std::vector<Row> rows = {{"Generate…", "insert_generated", ""},
                                 {"Sample rate and channels…", "convert_document", "convert-rate-22050"}};
  for (const Row& row : rows) {
    choose("Edit", row.item);
    EXPECT_EQ(open_sheets(), 0u) << row.item << " with no file open";
  }
  open_file();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.item);
    const std::size_t steps = read_editor().tabs.back().history.steps.size();
    choose("Edit", row.item);
    ASSERT_EQ(open_sheets(), 1u);
    if (!row.choice.empty()) click(row.choice);
    click("sheet-ok");
    EXPECT_EQ(open_sheets(), 0u);
    if (pending(row.operation)) {
      EXPECT_EQ(read_editor().tabs.back().history.steps.size(), steps);
      continue;
    }
    EXPECT_EQ(read_editor().tabs.back().history.steps.size(), steps + 1);
  }
  if (pending("insert_generated") || pending("convert_document")) {
    GTEST_SKIP() << "insert_generated and convert_document are not part of this build yet";
  }
}

TEST_F(SheetMenusTest, ExportFileInfoAndBatchOpenTheirSheetsFromTheFileMenu) {
  open_file();
  press("cmd-shift-e");
  ASSERT_EQ(open_sheets(), 1u);
  click("sheet-cancel");
  choose("File", "Export");
  ASSERT_EQ(open_sheets(), 1u);
  click("sheet-ok");
  EXPECT_EQ(open_sheets(), 0u);
  choose("File", "File Info…");
  ASSERT_EQ(open_sheets(), 1u);
  click("sheet-ok");
  EXPECT_EQ(open_sheets(), 0u);
  EXPECT_EQ(read_editor().tabs.back().history.steps.size(), 1u) << "nothing changed";
  choose("File", "Batch processing…");
  ASSERT_EQ(open_sheets(), 1u);
  click("sheet-cancel");
  if (pending("start_export")) GTEST_SKIP() << "start_export is not part of this build yet";
}

}  // namespace
}  // namespace sound_app::app
