// The launched application's questions before unsaved work goes: cmd-q asks about each unsaved
// tab in turn, closing the window asks, and Cancel keeps everything; and Tab moves the focus into
// a window where nothing has it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/tests/in_process_launch.h"
#include "base/testing/file_test_folder.h"
#include "editor/tests/editor_doubles.h"
#include "shell/current_editor.h"
#include "shell/main_window.h"
#include "ui/input/dispatch.h"
#include "ui/keymap/keystroke.h"

namespace sound_app::app {
namespace {

using editor::Editor;
using editor::EditorContext;

class CloseAndQuitQuestions : public base::testing::FileTestFolder {
 protected:
  void SetUp() override {
    testing::launch_in_process(h, path("home"));
    // Replaces the panels after the launch, so questions are answered from the script. The fixture
    // keeps a share of the object to set answers and to read the prompts afterwards.
    ui::set_panels(h.app(), panels);
  }
  // Looks the window up by its id on each call, so the result is null once the window has closed.
  // A pointer kept from an earlier call would not show that.
  ui::Window* main_window() { return h.app().find_window(h.app().global<shell::MainWindow>().window->id); }
  // Opens a tab whose change is neither saved nor kept in the journal yet.
  void open_unsaved(std::string name) {
    shell::current_editor(h.app())->update(h.app(), [&](Editor& e, EditorContext& cx) {
      e.open_tab(editor::testing::file_tab(480, std::move(name), true), std::nullopt, cx);
      e.tabs.back().journal_current = false;
    });
    h.run_until_idle();
  }
  // Sends exactly one keystroke and tells whether something took it. False also stands for a
  // missing window, for keys that do not parse and for a sequence of several strokes.
  bool press(std::string_view keys) {
    ui::Window* window = main_window();
    const auto parsed = ui::parse_keystrokes(keys);
    if (!window || !parsed || parsed->size() != 1) return false;
    const ui::KeyDownEvent event{.keystroke = parsed->front(), .text = {}, .is_held = false};
    const bool taken = h.app().update([&](ui::App& app) { return ui::dispatch_key_down(*window, app, event); });
    h.run_until_idle();
    return taken;
  }
  // The prompts add up over the whole test, so later checks count the earlier questions too.
  std::vector<std::string> asked() const {
    std::vector<std::string> messages;
    for (const ui::Prompt& prompt : panels->prompts) messages.push_back(prompt.message);
    return messages;
  }

  ui::test::Harness h;
  std::shared_ptr<editor::testing::ScriptedPanels> panels = std::make_shared<editor::testing::ScriptedPanels>();
};

TEST_F(CloseAndQuitQuestions, QuitAsksAboutEachUnsavedTabInTurnAndCancelKeepsTheAppRunning) {
  open_unsaved("One.wav");
  open_unsaved("Two.wav");
  // Answers are button indexes, used up in the order of the questions: 1 goes to “One.wav”, 2 to
  // “Two.wav”.
  panels->prompt_answers = {1, 2};  // Don't save the first, Cancel at the second
  press("cmd-q");
  EXPECT_EQ(asked(), (std::vector<std::string>{"Save the changes to “One.wav”?", "Save the changes to “Two.wav”?"}));
  EXPECT_FALSE(h.app().is_quitting());
  EXPECT_NE(main_window(), nullptr);

  // Cancel stopped the quit but did not take back the answer for the first tab. One answer is
  // therefore enough now, and the total rises from two questions to three.
  panels->prompt_answers = {1};
  press("cmd-q");
  EXPECT_EQ(asked().size(), 3u) << "the tab given up before is not asked about again";
  EXPECT_EQ(asked().back(), "Save the changes to “Two.wav”?");
  EXPECT_TRUE(h.app().is_quitting());
}

TEST_F(CloseAndQuitQuestions, ClosingTheWindowWithAnUnsavedTabAsks) {
  open_unsaved("Take.wav");
  panels->prompt_answers = {2};  // Cancel
  // This is a request, not the closing itself: the question comes up while the app runs until
  // idle, and the answer decides whether the window goes.
  main_window()->request_close();
  h.run_until_idle();
  EXPECT_EQ(asked(), (std::vector<std::string>{"Save the changes to “Take.wav”?"}));
  ASSERT_NE(main_window(), nullptr);

  panels->prompt_answers = {1};  // Don't save
  main_window()->request_close();
  h.run_until_idle();
  EXPECT_EQ(main_window(), nullptr);
}

TEST_F(CloseAndQuitQuestions, TabWithNothingFocusedMovesTheFocusIntoTheWindow) {
  ui::Window* window = main_window();
  ASSERT_NE(window, nullptr);
  // Clears the focus left by the launch, since Tab acts differently when an element has it.
  window->input().focused.reset();
  EXPECT_TRUE(press("tab"));
  EXPECT_TRUE(main_window()->input().focused.has_value());
}

TEST_F(CloseAndQuitQuestions, TabInTheDocumentAreaShowsOrHidesThePanels) {
  open_unsaved("Take.wav");
  const auto editor = shell::current_editor(h.app());
  // Remembered before the key press, so the test holds whether the panels start shown or hidden.
  const bool shown = editor->read(h.app()).show_panels;
  // With the focus on the document area the same key toggles the panels and does not move the
  // focus.
  ui::focus(*main_window(), editor->read(h.app()).area_focus_handle);
  h.run_until_idle();
  EXPECT_TRUE(press("tab"));
  EXPECT_EQ(editor->read(h.app()).show_panels, !shown);
}

}  // namespace
}  // namespace sound_app::app
