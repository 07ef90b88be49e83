/*
 * Follows a quit from the question whether the process may end, through the request posted to the
 * application, to the review of unsaved tabs and the final quit. The small tests work on the
 * answer alone or on a harness, and the last one runs a real Qt event loop. The unsaved flag, the
 * request sender and the confirmation belong to the process, not to a harness. A test that expects
 * an unconfirmed quit therefore needs a process in which no earlier test has confirmed one.
 */
#include "app/quit_guard.h"

#include <gtest/gtest.h>

#include <csignal>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QTimer>

#include "app/editor_window.h"
#include "app/orvandel_app.h"
#include "app/qt_framework.h"
#include "app/qt_quit_guard.h"
#include "app/shell_app.h"
#include "document/unsaved_work.h"
#include "editor/tests/editor_doubles.h"
#include "shell/current_editor.h"
#include "shell/main_window.h"
#include "ui/services/panels.h"
#include "ui/test/harness.h"
#include "ui/window.h"

namespace shell {
namespace {

using quit_guard::Answer;
using sound_app::app::QuitRequest;
using sound_app::editor::Editor;
using sound_app::editor::EditorContext;

// One combination of inputs with the answer and the number of requests that should be waiting in
// the channel afterwards.
struct GuardRow {
  std::string name;
  bool confirmed;
  bool unsaved;
  bool sender;
  bool channel_closed;
  Answer answer;
  std::size_t messages;
};

TEST(QuitGuardTest, TheAnswerFollowsItsThreeSteps) {
  // A confirmed quit or no unsaved work ends the process at once and posts nothing. Otherwise the
  // answer is Cancel, and a request is posted if there is a sender whose channel is still open.
  const std::vector<GuardRow> rows = {
      {"confirmed with unsaved work", true, true, true, false, Answer::TerminateNow, 0},
      {"nothing unsaved", false, false, true, false, Answer::TerminateNow, 0},
      {"confirmed without a sender", true, true, false, false, Answer::TerminateNow, 0},
      {"unsaved work without a sender", false, true, false, false, Answer::Cancel, 0},
      {"unsaved work posts one request", false, true, true, false, Answer::Cancel, 1},
      {"a closed channel only cancels", false, true, true, true, Answer::Cancel, 0},
  };
  for (const GuardRow& row : rows) {
    auto [sender, receiver] = base::make_channel<QuitRequest>();
    // The optional allows the receiver to be destroyed early, which is how a row closes its
    // channel.
    std::optional<base::Receiver<QuitRequest>> kept(std::move(receiver));
    if (row.channel_closed) kept.reset();
    EXPECT_EQ(quit_guard::should_terminate(row.confirmed, row.unsaved, row.sender ? &sender : nullptr), row.answer)
        << row.name;
    std::size_t messages = 0;
    while (kept && kept->try_receive()) ++messages;
    EXPECT_EQ(messages, row.messages) << row.name;
  }
}

TEST(QuitGuardTest, TheProcessWideAnswerAsksUntilTheQuitIsConfirmed) {
  auto [sender, receiver] = base::make_channel<QuitRequest>();
  sound_app::document::UNSAVED_WORK = true;
  EXPECT_EQ(quit_guard::quit_guard_should_terminate(), Answer::Cancel);  // no sender yet
  quit_guard::set_quit_request_sender(sender);
  auto [other, unused] = base::make_channel<QuitRequest>();
  // With the first sender kept, the next request shows up in `receiver` and `unused` stays empty.
  quit_guard::set_quit_request_sender(other);  // the first copy stays
  EXPECT_EQ(quit_guard::quit_guard_should_terminate(), Answer::Cancel);
  EXPECT_TRUE(receiver.try_receive());
  EXPECT_FALSE(unused.try_receive());
  quit_guard::confirm_quit();
  EXPECT_EQ(quit_guard::quit_guard_should_terminate(), Answer::TerminateNow);
  // The unsaved flag is still set here, so it is the confirmation alone that stops a further
  // request.
  EXPECT_FALSE(receiver.try_receive());
  // The flag outlives the test and would change the answers in any later one in the same process.
  sound_app::document::UNSAVED_WORK = false;
}

// Which windows are open, which one is the main window and which closes.
struct ClosingRow {
  std::string name;
  bool main_recorded;
  bool main_closes;  // else the other window closes
  // When set, `quits` describes the state after the second close, and the first close must not
  // quit yet.
  bool both_close;
  bool quits;
};

TEST(QuitGuardTest, AClosedWindowQuitsWhenNoneOrNotTheMainWindowRemains) {
  const std::vector<ClosingRow> rows = {
      {"the main window closes, the settings window stays", true, true, false, true},
      {"the settings window closes, the main window stays", true, false, false, false},
      {"every window closes, the main window last", true, false, true, true},
      {"without a record one of two closes", false, true, false, false},
      {"without a record the last closes", false, true, true, true},
  };
  for (const ClosingRow& row : rows) {
    ui::test::Harness h;
    auto main = h.app().open_window(ui::WindowOptions{}, [](ui::ViewContext&) { return ui::AnyElement(ui::div()); });
    ASSERT_TRUE(main);
    ui::Window& settings = h.render([](ui::ViewContext&) { return ui::AnyElement(ui::div()); });
    const ui::WindowHandle settings_handle = settings.handle();
    // Without this record on_window_closed cannot tell the main window from another, so in those
    // rows just the last close quits.
    if (row.main_recorded) h.app().set_global(MainWindow{*main});
    h.app().on_window_closed([](ui::WindowId, ui::App& app) { on_window_closed(app); }).detach();
    const ui::WindowHandle first = row.main_closes ? *main : settings_handle;
    const ui::WindowHandle second = row.main_closes ? settings_handle : *main;
    h.app().find_window(first.id)->close();
    // For "every window closes, the main window last" the settings window goes first: quits is
    // true but so is both_close, so no quit is expected here, only after the second close.
    EXPECT_EQ(h.app().is_quitting(), row.quits && !row.both_close) << row.name << " after the first close";
    if (row.both_close) {
      h.app().find_window(second.id)->close();
      EXPECT_TRUE(h.app().is_quitting()) << row.name;
    }
  }
}

// An editor window recorded as the main window and its editor as the current one.
bool open_main_editor(ui::test::Harness& h) {
  shell::set_app(sound_app::app::orvandel_app());
  auto opened = sound_app::app::open_editor_window(h.app(), ui::WindowOptions{}, {}, [](ui::App&) {});
  // A plain false lets the calling test stop through its own ASSERT_TRUE, which cannot be used in
  // a function that returns a value.
  if (!opened) return false;
  h.app().set_global(MainWindow{opened->window});
  h.app().set_global(CurrentEditor{opened->editor.downgrade()});
  return true;
}

TEST(QuitGuardTest, AQuitRequestWithoutTheMainWindowKeepsTheWorkAndQuitsAtOnce) {
  ui::test::Harness h;
  // No main window is recorded, so there is no editor to ask and the request goes straight on to
  // the confirmation and the quit.
  handle_quit_request(h.app());
  EXPECT_TRUE(quit_guard::quit_confirmed());
  EXPECT_TRUE(h.app().is_quitting());
}

TEST(QuitGuardTest, AMainWindowThatRefusesForAnotherReasonLeavesTheQuitToTheNextRequest) {
  ui::test::Harness h;
  ASSERT_TRUE(open_main_editor(h));
  h.app().quit();  // the window now answers "app is quitting"
  handle_quit_request(h.app());
  // is_quitting would prove nothing, since the test itself called quit. The missing confirmation
  // shows that the request stopped at the refusing window.
  EXPECT_FALSE(quit_guard::quit_confirmed());
}

TEST(QuitGuardTest, AQuitRequestWithTheEditorReviewsAndQuitsAfterTheUpdate) {
  ui::test::Harness h;
  ASSERT_TRUE(open_main_editor(h));
  // Starts as true, so the false expected below can only come from the callback having run.
  bool confirmed_inside = true;
  h.app().update([&](ui::App& app) {
    handle_quit_request(app);
    confirmed_inside = quit_guard::quit_confirmed();
  });
  EXPECT_FALSE(confirmed_inside);  // nothing is unsaved, and still quit_app waits for the update's end
  EXPECT_TRUE(quit_guard::quit_confirmed());
  EXPECT_TRUE(h.app().is_quitting());
}

// Two unsaved tabs: the review asks about each in turn before the quit; a cancel keeps the
// application running. The cancelling row comes first: the confirmation is the process's.
TEST(QuitGuardTest, AQuitWithTwoUnsavedTabsAsksAboutEachAndACancelKeepsRunning) {
  struct Row {
    std::string name;
    // The positions of the buttons chosen, one for each prompt: in these rows 1 is "don't save"
    // and 2 is "cancel".
    std::deque<std::optional<std::size_t>> answers;
    std::vector<std::string> asked;
    bool quits;
  };
  const std::vector<Row> rows{
      {"cancel at the first", {2}, {"Save the changes to “one.wav”?"}, false},
      {"don't save either", {1, 1}, {"Save the changes to “one.wav”?", "Save the changes to “two.wav”?"}, true},
  };
  for (const Row& row : rows) {
    ui::test::Harness h;
    ASSERT_TRUE(open_main_editor(h));
    // The test shares ownership with the application so that it can read the recorded prompts
    // after the review.
    auto panels = std::make_shared<sound_app::editor::testing::ScriptedPanels>();
    panels->prompt_answers = row.answers;
    ui::set_panels(h.app(), panels);
    // The tabs are opened in the order in which the review is expected to ask about them.
    current_editor(h.app())->update(h.app(), [](Editor& e, EditorContext& cx) {
      e.open_tab(sound_app::editor::testing::file_tab(4800, "one.wav", true), std::nullopt, cx);
      e.open_tab(sound_app::editor::testing::file_tab(4800, "two.wav", true), std::nullopt, cx);
    });
    h.app().update([](ui::App& app) { handle_quit_request(app); });
    // The review goes on after the update has returned, and its prompts are answered while the
    // harness works through the waiting tasks.
    h.run_until_idle();
    std::vector<std::string> asked;
    for (const ui::Prompt& prompt : panels->prompts) asked.push_back(prompt.message);
    // In the first row the answer 2 ends the review after one prompt, so two.wav is never asked
    // about. In the second the answers 1 and 1 lead through both prompts to the quit.
    EXPECT_EQ(asked, row.asked) << row.name;
    EXPECT_EQ(h.app().is_quitting(), row.quits) << row.name;
    EXPECT_EQ(quit_guard::quit_confirmed(), row.quits) << row.name;
  }
}

TEST(QuitGuardTest, OnceTheQuitIsConfirmedACloseCheckAnswersClose) {
  shell::set_app(sound_app::app::orvandel_app());
  ui::test::Harness h;
  auto opened = sound_app::app::open_editor_window(h.app(), ui::WindowOptions{}, {}, [](ui::App&) {});
  ASSERT_TRUE(opened);
  int asked = 0;
  // A close check that keeps the window open, as a review whose journal write failed does.
  sound_app::app::guard_window_close(h.app(), opened->window, [&] {
    ++asked;
    return false;
  });
  h.app().find_window(opened->window.id)->request_close();
  ASSERT_NE(h.app().find_window(opened->window.id), nullptr);
  EXPECT_EQ(asked, 1);
  quit_guard::confirm_quit();
  // The same check would still refuse, but after the confirmation it is no longer called: the
  // window closes and the count stays at 1.
  h.app().find_window(opened->window.id)->request_close();
  EXPECT_EQ(h.app().find_window(opened->window.id), nullptr);
  EXPECT_EQ(asked, 1);
}

// The platform's quit and SIGTERM both reach the guard; with unsaved work the loop goes on and
// each posts one request, until the application's own quit path ends it.
TEST(QuitGuardTest, QtQuitAndSigtermWithUnsavedWorkKeepTheLoopUntilQuitApp) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  shell::set_app(sound_app::app::orvandel_app());
  char name[] = "orvandel";
  char* argv[] = {name, nullptr};
  sound_app::app::QtFramework framework(1, argv);
  int requests = 0;
  int first_hook = 0;
  int second_hook = 0;
  bool loop_went_on = false;
  auto [sender, receiver] = base::make_channel<QuitRequest>();
  framework.run([&, sender = sender](ui::App& app) {
    sound_app::document::UNSAVED_WORK = true;
    // The sender has to be set before the two quits below, because without one the guard cancels
    // and posts nothing, and the count would be 0.
    quit_guard::set_quit_request_sender(sender);
    quit_guard::install(app);
    on_app_quit(app, [&](ui::App&) { ++first_hook; });
    on_app_quit(app, [&](ui::App&) { ++second_hook; });
    QCoreApplication::quit();
    std::raise(SIGTERM);
    // The delay gives the loop time to handle both quits. Had either ended the loop, the timer
    // would not fire and loop_went_on would stay false.
    QTimer::singleShot(200, qApp, [&] {
      loop_went_on = true;
      while (receiver.try_receive()) ++requests;
      // The work is still marked unsaved, yet this path ends the loop, as it does not ask the
      // guard's question again.
      quit_app(app);
    });
  });
  EXPECT_TRUE(loop_went_on);
  // One request comes from the platform's quit and one from SIGTERM.
  EXPECT_EQ(requests, 2);
  EXPECT_EQ(first_hook, 1);
  EXPECT_EQ(second_hook, 1);
  sound_app::document::UNSAVED_WORK = false;
}

}  // namespace
}  // namespace shell
