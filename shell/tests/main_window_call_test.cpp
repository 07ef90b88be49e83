// Calls from outside the editor that reach the main window's editor at the end of the update
// cycle, and the review that must come before the host goes on.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/tests/editor_doubles.h"
#include "shell/current_editor.h"
#include "shell/main_window.h"
#include "shell/main_window_call.h"
#include "shell/review_then_continue.h"

namespace shell {
namespace {

using sound_app::editor::Editor;
using sound_app::editor::EditorContext;
using sound_app::editor::testing::EditorFixture;
using sound_app::editor::testing::file_tab;

// Installs the two globals the calls depend on: the fixture's editor, held weakly, as the current
// one, and its window as the main one. Tests replace either global to take that target away.
class MainWindowCall : public ::testing::Test, public EditorFixture {
 protected:
  MainWindowCall() {
    h.app().set_global(CurrentEditor{editor.downgrade()});
    h.app().set_global(MainWindow{read().window});
  }
  // Postpones a call that notes the open tabs' count, and whether it ran inside the call's update.
  std::vector<std::string> call_and_settle() {
    // The postponed call writes to this local by reference, so settle() has to run it before the
    // function returns. The order of the entries shows when it ran: the line pushed inside the
    // update comes first.
    std::vector<std::string> seen;
    h.app().update([&](ui::App& app) {
      call_main_window(app, [&seen](Editor& e, EditorContext&, ui::Window& w) {
        seen.push_back(fmt::format("{} tabs in window {}", e.tabs.size(), w.handle().id));
      });
      seen.push_back("the update goes on");
    });
    settle();
    return seen;
  }
};

TEST_F(MainWindowCall, RunsOnTheCurrentEditorInTheMainWindowAfterTheUpdate) {
  open(file_tab(10));
  EXPECT_EQ(call_and_settle(),
            (std::vector<std::string>{"the update goes on", fmt::format("1 tabs in window {}", read().window.id)}));
}

TEST_F(MainWindowCall, TheMainWindowAndEditorAreReadWhenItRuns) {
  struct Case {
    std::string what;
    std::string error;
  };
  const Case cases[] = {{"no main window", "window not found"},
                        {"main window gone", "window not found"},
                        {"no current editor", "entity released"}};
  // The cases share one app and each builds on the last. The third puts the real main window back
  // before clearing the editor, since otherwise the missing window would be reported instead.
  for (const Case& c : cases) {
    if (c.what == "no main window") h.app().set_global(MainWindow{});
    if (c.what == "main window gone") h.app().set_global(MainWindow{ui::WindowHandle{9999}});
    if (c.what == "no current editor") {
      h.app().set_global(MainWindow{read().window});
      h.app().set_global(CurrentEditor{});
    }
    auto payload = std::make_shared<int>(0);
    // Once the payload is moved into the callback, the callback is its only owner. The weak
    // pointer expiring therefore shows that a refused call is destroyed at once and not kept for
    // later.
    const std::weak_ptr<int> watch = payload;
    bool ran = false;
    const auto result =
        run_in_main_window(h.app(), [&ran, payload = std::move(payload)](Editor&, EditorContext&, ui::Window&) { ran = true; });
    ASSERT_FALSE(result.has_value()) << c.what;
    EXPECT_EQ(result.error().message, c.error) << c.what;
    EXPECT_FALSE(ran) << c.what;
    EXPECT_TRUE(watch.expired()) << c.what;
  }
}

TEST_F(MainWindowCall, EachPathHandedIsOpened) {
  base::testing::TempFolder folder;
  std::vector<std::filesystem::path> paths;
  for (const char* name : {"b.txt", "a.txt"}) {
    paths.push_back(folder.path() / name);
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is opened.
    std::ofstream(paths.back()) << "not audio";
  }
  open_paths_in_main_window(h.app(), paths);
  EXPECT_TRUE(notice_texts().empty()) << "nothing runs before the end of the update cycle";
  settle();
  // Both files are refused with the same text, so two equal notices mean that each path was tried
  // and the first refusal did not stop the second.
  EXPECT_EQ(notice_texts(), (std::vector<std::string>(2, "This kind of file cannot be opened here.")));
}

TEST_F(MainWindowCall, TheReviewRunsTheContinuationOnlyOnceEveryTabIsSettled) {
  bool went_on = false;
  h.app().set_global(CurrentEditor{});
  // No settle() here: without an editor there is nothing to review, and the continuation runs
  // inside the call.
  review_then_continue(h.app(), [&](ui::App&) { went_on = true; });
  EXPECT_TRUE(went_on) << "without an editor it goes on at once";

  h.app().set_global(CurrentEditor{editor.downgrade()});
  open(file_tab(10, "One.wav", true));
  open(file_tab(10, "Two.wav", true));
  went_on = false;
  // Answers are used up in tab order: the first tab is given up, then cancelling at the second
  // ends the review, so the continuation must not run.
  panels->prompt_answers = {1, 2};  // Don't save, then Cancel
  review_then_continue(h.app(), [&](ui::App&) { went_on = true; });
  settle();
  EXPECT_EQ(panels->prompts.size(), 2u);
  EXPECT_FALSE(went_on);

  // One answer is enough, because only the second tab is still unsettled. The list of prompts
  // keeps growing over both reviews: 2 + 1 = 3.
  panels->prompt_answers = {1};
  review_then_continue(h.app(), [&](ui::App&) { went_on = true; });
  settle();
  EXPECT_EQ(panels->prompts.size(), 3u) << "the tab given up before is not asked again";
  EXPECT_TRUE(went_on);
}

}  // namespace
}  // namespace shell
