/*
 * Launches the application, opens sheets through menu items and key strokes, and closes them with
 * the ids of their OK and Cancel buttons. What a sheet did is read from the editor's tabs and undo
 * history. File panels are replaced by a scripted double right after the launch, so that no test
 * waits for a real dialog and the requests can be inspected.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_menus.h"
#include "app/tests/in_process_launch.h"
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
    // The test keeps its own share of the panels, which lets it read the recorded requests after
    // the application has used them.
    ui::set_panels(h.app(), panels);
    // Looked up once and kept as a plain pointer, so the tests must not close the main window.
    window = h.app().find_window(h.app().global<shell::MainWindow>().window->id);
    ASSERT_NE(window, nullptr);
  }
  void choose(std::string_view menu, std::string_view title) { testing::choose_menu_item(h, *window, menu, title); }
  std::size_t open_sheets() { return ui::kit::open_sheet_count(*window); }
  void click(std::string_view id) { testing::click_element(h, *window, id); }
  // Sends each stroke of the text in an update of its own, as separate key presses, and lets the
  // application settle once at the end. A text that does not parse fails the test, but returns
  // from this helper only.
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
  const editor::Editor& read_editor() { return shell::current_editor(h.app())->read(h.app()); }
  void open_file() {
    // Puts a ready-made tab straight into the editor, without going through a file panel.
    shell::current_editor(h.app())->update(h.app(), [](editor::Editor& e, editor::EditorContext& cx) {
      e.open_tab(editor::testing::file_tab(4800, "tone.wav"), std::nullopt, cx);
    });
    h.run_until_idle();
  }

  ui::test::Harness h;
  std::shared_ptr<editor::testing::ScriptedPanels> panels = std::make_shared<editor::testing::ScriptedPanels>();
  ui::Window* window = nullptr;
};

TEST_F(SheetMenusTest, NewAudioFileOpensItsSheetFromTheMenuAndTheKey) {
  choose("File", "New audio file…");
  EXPECT_EQ(open_sheets(), 1u);
  click("sheet-cancel");
  EXPECT_EQ(open_sheets(), 0u);
  press("cmd-n");
  // The key must open the same sheet as the menu did. Cancel has left no tab behind, so the one
  // tab counted below comes from OK.
  ASSERT_EQ(open_sheets(), 1u);
  click("sheet-ok");
  EXPECT_EQ(open_sheets(), 0u);
  ASSERT_EQ(read_editor().tabs.size(), 1u);
  EXPECT_EQ(read_editor().tabs[0].name, "Untitled");
}

TEST_F(SheetMenusTest, GenerateAndConvertFromTheEditMenuAreOneUndoStepEach) {
  struct Row {
    std::string item;
    std::string choice;  // a control to click first, so that the OK changes the file
  };
  const std::vector<Row> rows = {{"Generate…", ""}, {"Sample rate and channels…", "convert-rate-22050"}};
  for (const Row& row : rows) {
    // Without an open file both items must do nothing, which is why this loop comes before
    // open_file.
    choose("Edit", row.item);
    EXPECT_EQ(open_sheets(), 0u) << row.item << " with no file open";
  }
  open_file();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.item);
    // Counted anew for each row because both work on the same tab. A newly opened file has 1 step,
    // so Generate takes it to 2 and the conversion to 3.
    const std::size_t steps = read_editor().tabs.back().history.steps.size();
    choose("Edit", row.item);
    ASSERT_EQ(open_sheets(), 1u);
    if (!row.choice.empty()) click(row.choice);
    click("sheet-ok");
    EXPECT_EQ(open_sheets(), 0u);
    EXPECT_EQ(read_editor().tabs.back().history.steps.size(), steps + 1);
  }
}

TEST_F(SheetMenusTest, ExportFileInfoAndBatchOpenTheirSheetsFromTheFileMenu) {
  open_file();
  // Export is reached by the key first and then by the menu. Cancel must not ask for a place to
  // write, so a single save request is expected after both.
  press("cmd-shift-e");
  ASSERT_EQ(open_sheets(), 1u);
  click("sheet-cancel");
  choose("File", "Export");
  ASSERT_EQ(open_sheets(), 1u);
  click("sheet-ok");
  EXPECT_EQ(open_sheets(), 0u);
  // OK asks where to write the export; the script cancels, so nothing is written.
  ASSERT_EQ(panels->save_options.size(), 1u);
  // Zero from this search means the name starts with "tone."; the ending is left open, since it
  // goes with the export format.
  EXPECT_EQ(panels->save_options[0].suggested_name.rfind("tone.", 0), 0u);
  choose("File", "File Info…");
  ASSERT_EQ(open_sheets(), 1u);
  click("sheet-ok");
  EXPECT_EQ(open_sheets(), 0u);
  // OK on unchanged file information adds no undo step: the count is still the 1 that the file was
  // opened with.
  EXPECT_EQ(read_editor().tabs.back().history.steps.size(), 1u) << "nothing changed";
  choose("File", "Batch processing…");
  ASSERT_EQ(open_sheets(), 1u);
  click("sheet-cancel");
}

}  // namespace
}  // namespace sound_app::app
