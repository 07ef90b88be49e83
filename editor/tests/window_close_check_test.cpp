// Whether the editor's window may close: the check the window asks, and the questions about
// unsaved tabs it leads to.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/testing/temp_folder.h"
#include "editor/tasks/window_close_check.h"
#include "editor/tests/editor_doubles.h"
#include "ui/window.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;
using testing::file_tab;

class WindowCloseCheck : public ::testing::Test {
 protected:
  WindowCloseCheck() {
    handle = f.read().window;
    f.h.window().on_should_close([this](ui::ViewContext& cx) {
      ++checks;
      return window_may_close(cx.app().weak(), handle, f.editor.downgrade());
    });
  }
  // A tab with a change that is neither saved nor kept in the journal yet.
  void open_unsaved(std::string name) {
    f.open(file_tab(10, std::move(name), true));
    f.update([](Editor& e, EditorContext&) { e.tabs.back().journal_current = false; });
  }
  bool window_open() { return f.h.app().find_window(handle.id) != nullptr; }
  std::vector<std::string> asked() const {
    std::vector<std::string> messages;
    for (const ui::Prompt& prompt : f.panels->prompts) messages.push_back(prompt.message);
    return messages;
  }

  EditorFixture f;
  ui::WindowHandle handle;
  int checks = 0;
};

TEST_F(WindowCloseCheck, AWindowWithOnlySavedTabsCloses) {
  f.open(file_tab(10, "Take.wav"));
  f.h.window().request_close();
  EXPECT_FALSE(window_open());
  EXPECT_TRUE(f.panels->prompts.empty());
}

TEST_F(WindowCloseCheck, AnUnsavedTabIsAskedAboutAndCancelKeepsTheWindow) {
  open_unsaved("Take.wav");
  f.panels->prompt_answers = {2};  // Cancel
  f.h.window().request_close();
  f.settle();
  EXPECT_EQ(asked(), (std::vector<std::string>{"Save the changes to “Take.wav”?"}));
  const ui::Prompt& question = f.panels->prompts.at(0);
  ASSERT_EQ(question.buttons.size(), 3u);
  EXPECT_EQ(question.buttons[0].label, "Save");
  EXPECT_EQ(question.buttons[0].role, ui::PromptButton::Role::Confirm);
  EXPECT_EQ(question.buttons[1].label, "Don’t save");
  EXPECT_EQ(question.buttons[2].role, ui::PromptButton::Role::Cancel);
  EXPECT_TRUE(window_open());
  EXPECT_EQ(f.read().tabs.size(), 1u);

  f.panels->prompt_answers = {1};  // Don't save
  f.h.window().request_close();
  f.settle();
  EXPECT_FALSE(window_open());
}

// A close asked for while the app is in the middle of an update (here one forced around the
// request) must not slip past the unsaved tab: the check waits for the update to end, then asks.
TEST_F(WindowCloseCheck, ACloseDuringAnUpdateIsCheckedAfterItAndStillAsks) {
  open_unsaved("Take.wav");
  f.h.app().update([&](ui::App&) {
    f.h.window().request_close();
    EXPECT_EQ(checks, 0);
    EXPECT_TRUE(window_open());
  });
  f.settle();
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(asked(), (std::vector<std::string>{"Save the changes to “Take.wav”?"}));
  EXPECT_TRUE(window_open()) << "the question was dismissed";
}

TEST_F(WindowCloseCheck, TheStepAnswersForTheEditorAWindowOrAnEditorThatIsGone) {
  EXPECT_EQ(run_close_step(f.h.app(), handle, f.editor.downgrade()), CloseStepResult::MayClose);
  EXPECT_EQ(run_close_step(f.h.app(), ui::WindowHandle{9999}, f.editor.downgrade()), CloseStepResult::WindowGone);
  ui::Entity<Editor> loose = f.h.app().new_entity<Editor>();
  const ui::WeakEntity<Editor> gone = loose.downgrade();
  loose = {};
  EXPECT_EQ(run_close_step(f.h.app(), handle, gone), CloseStepResult::MayClose);
  open_unsaved("Take.wav");
  EXPECT_EQ(run_close_step(f.h.app(), handle, f.editor.downgrade()), CloseStepResult::StayOpen);
  EXPECT_TRUE(window_may_close(f.h.app().weak(), ui::WindowHandle{9999}, f.editor.downgrade()));
}

TEST_F(WindowCloseCheck, AQuittingAppLetsTheWindowCloseUnasked) {
  open_unsaved("Take.wav");
  f.h.app().quit();
  EXPECT_TRUE(window_may_close(f.h.app().weak(), handle, f.editor.downgrade()));
  f.settle();
  EXPECT_TRUE(f.panels->prompts.empty());
}

TEST_F(WindowCloseCheck, ClosingTwoUnsavedTabsAsksAboutEachOnceInTurn) {
  open_unsaved("One.wav");
  open_unsaved("Two.wav");
  f.panels->prompt_answers = {1, 1};
  f.h.window().request_close();
  f.settle();
  EXPECT_EQ(asked(), (std::vector<std::string>{"Save the changes to “One.wav”?", "Save the changes to “Two.wav”?"}));
  EXPECT_FALSE(window_open());
}

TEST_F(WindowCloseCheck, AFailedSaveFromTheQuestionKeepsTheTabAndTheWindow) {
  open_unsaved("Take.wav");
  f.panels->prompt_answers = {0};  // Save
  f.panels->save_answers = {f.instance_folder.path() / "no such folder" / "Take.wav"};
  f.h.window().request_close();
  f.settle();
  EXPECT_TRUE(window_open());
  EXPECT_EQ(f.read().tabs.size(), 1u);
  ASSERT_FALSE(f.notice_texts().empty());
  EXPECT_TRUE(f.notice_texts().back().starts_with("Saving failed: ")) << f.notice_texts().back();
}

// The writer finishes after the window has gone: the file is written, but nothing reaches the
// editor, and the continuation is released unrun.
TEST_F(WindowCloseCheck, ASaveWhoseWindowClosesFirstWritesTheFileAndRunsNothing) {
  base::testing::TempFolder out;
  open_unsaved("Take");
  f.panels->save_answers = {out.path() / "Take.wav"};
  auto probe = std::make_shared<int>(0);
  const std::weak_ptr<int> watch = probe;
  bool continued = false;
  f.update([&](Editor& e, EditorContext& cx) {
    e.save(e.tabs[0].id, false, [&continued, probe = std::move(probe)](Editor&, EditorContext&) { continued = true; }, cx);
  });
  f.h.window().close();
  f.settle();
  EXPECT_TRUE(std::filesystem::exists(out.path() / "Take.wav"));
  EXPECT_FALSE(continued);
  EXPECT_TRUE(watch.expired());
  EXPECT_TRUE(f.notice_texts().empty());
  EXPECT_EQ(f.read().tabs.at(0).name, "Take");
}

}  // namespace
}  // namespace sound_app::editor
