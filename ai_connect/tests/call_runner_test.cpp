/*
 * Hands tool calls to a live AI session with a fake editor and checks what the user is asked, what
 * the caller gets back and what happens to the document. Each hand_over returns a receiver; the
 * test then answers by clicking a dialog button, by using the approval handle or by letting time
 * pass, and reads the reply from the receiver. One question is up at a time and later changes wait
 * in the session's queue, while queries run without asking. The fixture's first tab is the
 * document whose step labels show whether a change was applied.
 */
#include "ai_connect/call_runner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ai_connect/tests/live_session.h"
#include "ai_connect/tests/tool_tabs.h"
#include "base/testing/captured_log.h"
#include "texts/lookup.h"
#include "texts/tests/language_guard.h"
#include "ui/kit/layers.h"
#include "ui/test/input.h"

namespace sound_app::ai {
namespace {

using ai_connect::ToolError;
using ai_connect::ToolErrorCode;
using ai_connect::ToolOutput;
using ai_connect::ToolReply;
using Replies = base::Receiver<ToolReply>;

// The same reply is expected for a click on the deny button and for closing the question's dialog.
const ToolReply kDenied = ToolError{ToolErrorCode::Denied, "The user did not allow this."};
const ToolReply kSelected = ToolOutput{"Selected.", std::nullopt, std::nullopt};
const ToolReply kWindowBusy = ToolError{
    ToolErrorCode::Busy,
    "The app is waiting for the user in another window. Ask them to finish or close it, then try again."};

// One argument string serves both select_range and cut_range, since each takes a start and an end
// in seconds.
constexpr std::string_view kSelect = R"({"start":0,"end":1})";

class CallRunner : public ::testing::Test {
 protected:
  // The tab is pushed before active is set to 0, so that the index refers to an existing tab. The
  // expected texts below are English literals, hence the fixed language.
  CallRunner() {
    l10n::ui_language.store(static_cast<std::uint8_t>(l10n::Language::en));
    live_.editor->open.push_back(testing::silent_file_tab(240'000, "take.wav", {}, 0.25f));
    live_.editor->active = 0;
    live_.turn(true);
  }

  // The session holds an approval handle only while a question is open, so this also tells whether
  // *live_.session().approval may be dereferenced.
  bool asking() { return live_.session().approval.has_value(); }
  bool shown(std::string_view id) { return live_.harness.find(id) != nullptr; }
  void click(std::string_view id) { ui::test::click(live_.harness, id); }
  std::vector<std::string> step_labels() { return testing::step_labels(live_.editor->open[0]); }

  // Declared before live_, so it is constructed before the language is changed and destroyed after
  // the session is gone.
  l10n::testing::UiLanguageGuard language_;
  testing::LiveSession live_;
};

TEST_F(CallRunner, AllowOnceAppliesTheChangeAsOneAssistantStep) {
  Replies replies = live_.hand_over(1, "cut_range", kSelect);
  ASSERT_TRUE(asking());
  click("ai-allow-once");
  EXPECT_EQ(replies.try_receive(), (ToolReply{ToolOutput{"Done.", std::nullopt, std::nullopt}}));
  // The list must match exactly: one new step after "Opened", with the tool's own label marked
  // "(AI)".
  EXPECT_EQ(step_labels(), (std::vector<std::string>{"Opened", "Delete (AI)"}));
  EXPECT_FALSE(asking());
  EXPECT_FALSE(ui::kit::has_open_dialog(live_.harness.window()));
  EXPECT_FALSE(live_.session().running);
  EXPECT_FALSE(live_.session().activity.has_value());
}

TEST_F(CallRunner, ASecondChangeWaitsInTheQueueUntilTheFirstIsAnswered) {
  Replies first = live_.hand_over(1, "select_range", kSelect);
  Replies second = live_.hand_over(2, "cut_range", kSelect);
  // The queue counts only waiting calls. The first call is already in the open question, so two
  // calls give a size of 1.
  EXPECT_EQ(live_.session().queue.size(), 1u);
  click("ai-deny");
  EXPECT_EQ(first.try_receive(), kDenied);
  EXPECT_TRUE(asking());  // now the second
  EXPECT_TRUE(live_.session().queue.empty());
  click("ai-allow-once");
  EXPECT_EQ(second.try_receive(), (ToolReply{ToolOutput{"Done.", std::nullopt, std::nullopt}}));
}

// A dialog that is not a question turns a change away at once instead of queueing it, whereas a
// query needs no dialog and still gets its output.
TEST_F(CallRunner, AnotherDialogMakesChangesBusyButLetsQueriesRun) {
  ui::kit::open_dialog(live_.harness.window(), [](ui::ViewContext&) { return ui::div().into_any_element(); }, {});
  live_.harness.run_until_idle();
  Replies change = live_.hand_over(1, "cut_range", kSelect);
  EXPECT_EQ(change.try_receive(), kWindowBusy);
  Replies query = live_.hand_over(2, "list_markers");
  const std::optional<ToolReply> listed = query.try_receive();
  ASSERT_TRUE(listed.has_value());
  EXPECT_TRUE(std::holds_alternative<ToolOutput>(*listed));
}

TEST_F(CallRunner, AllowForThisSessionSkipsLaterChangeQuestionsButNotExports) {
  Replies first = live_.hand_over(1, "select_range", kSelect);
  click("ai-allow-session");
  EXPECT_EQ(first.try_receive(), kSelected);
  EXPECT_TRUE(live_.session().allow_changes_for_session);

  Replies second = live_.hand_over(2, "select_range", kSelect);
  EXPECT_FALSE(asking());
  EXPECT_EQ(second.try_receive(), kSelected);

  // The session-wide permission is already set here, yet an export still asks, and its question
  // offers no button to allow it for the session.
  Replies exported = live_.hand_over(3, "export_audio");
  ASSERT_TRUE(asking());
  EXPECT_TRUE(shown("ai-allow-once"));
  EXPECT_FALSE(shown("ai-allow-session"));
  click("ai-allow-once");
  // Asserted rather than expected, because the next line reads element 0.
  ASSERT_EQ(live_.editor->exports.size(), 1u);
  EXPECT_EQ(live_.editor->exports[0].preset.id, "wav24");
  // Allowing an export does not answer the call yet. The reply comes when the export ends, and
  // dropping the entry counts as the user cancelling.
  live_.editor->exports.clear();  // the export was dropped unfinished
  live_.harness.run_until_idle();
  EXPECT_EQ(exported.try_receive(),
            (ToolReply{ToolError{ToolErrorCode::Cancelled, "The user closed it without finishing."}}));
}

TEST_F(CallRunner, NobodyAnsweringForTwoMinutesExpiresTheQuestion) {
  Replies replies = live_.hand_over(1, "cut_range", kSelect);
  // Checks both sides of the limit: one second short of kApprovalTimeout the question is still
  // open without a reply, and the last second expires it.
  live_.harness.advance(shell::ai::kApprovalTimeout - std::chrono::seconds(1));
  EXPECT_TRUE(asking());
  EXPECT_FALSE(replies.try_receive().has_value());
  live_.harness.advance(std::chrono::seconds(1));
  EXPECT_EQ(replies.try_receive(),
            (ToolReply{ToolError{ToolErrorCode::Expired, "Nobody answered in the app in time, so nothing was changed."}}));
  EXPECT_FALSE(ui::kit::has_open_dialog(live_.harness.window()));
  EXPECT_EQ(step_labels(), std::vector<std::string>{"Opened"});
}

TEST_F(CallRunner, ClosingTheQuestionDeniesAndALaterDenialChangesNothing) {
  Replies closed = live_.hand_over(1, "cut_range", kSelect);
  ui::kit::close_top_dialog(live_.harness.window());
  live_.harness.run_until_idle();
  EXPECT_EQ(closed.try_receive(), kDenied);

  Replies allowed = live_.hand_over(2, "select_range", kSelect);
  // The handle is copied while the question is open, because answering it takes it out of the
  // session.
  const shell::ai::ApprovalHandle handle = *live_.session().approval;
  click("ai-allow-once");
  // The question has been answered already, so the late denial is rejected by try_send and the
  // reply stays "Selected."
  EXPECT_FALSE(handle.try_send(shell::ai::approval::answer_code(shell::ai::approval::ApprovalDecision::Deny)));
  live_.harness.run_until_idle();
  EXPECT_EQ(allowed.try_receive(), kSelected);
}

TEST_F(CallRunner, ADialogOpenedAboveTheQuestionStaysWhenTheQuestionCloses) {
  Replies replies = live_.hand_over(1, "select_range", kSelect);
  const ui::kit::DialogHandle above = ui::kit::open_dialog(
      live_.harness.window(), [](ui::ViewContext&) { return ui::div().id("above").size(10).into_any_element(); }, {});
  live_.harness.run_until_idle();
  // Expiry closes the question while another dialog covers it. It must close its own dialog and
  // not simply the top one, or "above" would vanish instead.
  live_.harness.advance(shell::ai::kApprovalTimeout);
  EXPECT_EQ(replies.try_receive(),
            (ToolReply{ToolError{ToolErrorCode::Expired, "Nobody answered in the app in time, so nothing was changed."}}));
  EXPECT_TRUE(shown("above"));
  EXPECT_FALSE(shown("ai-allow-once"));
  EXPECT_TRUE(ui::kit::has_open_dialog(live_.harness.window()));
  ui::kit::close_dialog(live_.harness.window(), above);
}

TEST_F(CallRunner, AQuestionNeedsAnEditorWindowAndAnEditorToApplyIt) {
  live_.editor->open.clear();
  live_.editor->active.reset();
  // Handle 999 matches no window of the app, so even a query, which needs no question, fails. The
  // entity is kept in a variable so that it outlives the call.
  const auto no_window_entity = testing::make_current_tool_editor(live_.app(), ui::WindowHandle{999}, live_.editor);
  Replies no_window = live_.hand_over(1, "list_markers");
  EXPECT_EQ(no_window.try_receive(), (ToolReply{ToolError{ToolErrorCode::Failed, "The app's window is not open."}}));

  // The test keeps its own shared pointer to this editor, so its selections can still be inspected
  // after the entity is released.
  auto gone = std::make_shared<testing::FakeToolEditor>();
  gone->open.push_back(testing::silent_file_tab());
  gone->active = 0;
  auto gone_entity = testing::make_current_tool_editor(live_.app(), live_.harness.window().handle(), gone);
  Replies released = live_.hand_over(2, "select_range", kSelect);
  ASSERT_TRUE(asking());
  // The question stays open without the editor, so the click is accepted, but there is nothing
  // left to apply the change to and the call ends as cancelled.
  gone_entity = {};  // the editor goes while the user is asked
  click("ai-allow-once");
  EXPECT_EQ(released.try_receive(),
            (ToolReply{ToolError{ToolErrorCode::Cancelled, "The user closed it without finishing."}}));
  EXPECT_TRUE(gone->selections.empty());
}

TEST_F(CallRunner, AQuestionWhileTheAppQuitsSaysAIConnectIsOffNotThatNoWindowIsOpen) {
  // Quitting comes before the call, so both reasons to refuse could apply; being turned off must
  // win over the missing window.
  live_.app().quit();
  Replies replies = live_.hand_over(1, "cut_range", kSelect);
  EXPECT_EQ(replies.try_receive(), (ToolReply{shell::ai::turned_off_error()}));
  EXPECT_FALSE(asking());
  EXPECT_EQ(step_labels(), (std::vector<std::string>{"Opened"}));
}

TEST_F(CallRunner, EveryCallLogsOneLine) {
  // Created before the first call so that it captures all three lines. A refused call is logged
  // with its error code, a successful one just as run.
  base::testing::CapturedLog log;
  Replies ran = live_.hand_over(1, "list_markers");
  Replies denied = live_.hand_over(2, "select_range", kSelect);
  click("ai-deny");
  Replies unknown = live_.hand_over(3, "no_such_tool");
  EXPECT_EQ(unknown.try_receive(), (ToolReply{ToolError{ToolErrorCode::UnknownTool, "There is no tool of that name."}}));
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "[INFO shell::ai] AI Connect: Claude ran list_markers",
                           "[INFO shell::ai] AI Connect: Claude asked for select_range: Denied",
                           "[INFO shell::ai] AI Connect: Claude asked for no_such_tool: UnknownTool",
                       }));
}

TEST_F(CallRunner, AnAllowedChangeAfterTurningOffIsNotApplied) {
  Replies replies = live_.hand_over(1, "cut_range", kSelect);
  const shell::ai::ApprovalHandle handle = *live_.session().approval;
  (void)live_.installed.session.update(live_.app(), [](shell::ai::Session& s, ui::Context<shell::ai::Session>&) {
    // The server goes away while the question is still open. The answer is then accepted, but the
    // change must be checked against the session's state again before it is applied.
    s.server->stop();
    s.server.reset();
  });
  EXPECT_TRUE(handle.try_send(shell::ai::approval::answer_code(shell::ai::approval::ApprovalDecision::AllowOnce)));
  live_.harness.run_until_idle();
  EXPECT_EQ(replies.try_receive(),
            (ToolReply{ToolError{ToolErrorCode::Off,
                                 "AI Connect was turned off in the app. Ask the user to turn it on again."}}));
  EXPECT_EQ(step_labels(), std::vector<std::string>{"Opened"});
}

TEST(ShortenText, ALongQuestionKeepsItsFirst200Characters) {
  const std::string accented(250, 'a');
  EXPECT_EQ(shell::ai::shorten_text(accented), std::string(200, 'a') + "…");
  EXPECT_EQ(shell::ai::shorten_text(std::string(200, 'a')), std::string(200, 'a'));
  // Each "é" takes two bytes in UTF-8, so this shows that characters are counted: 201 of them are
  // cut to 200, which is 400 bytes, before the ellipsis. Exactly 200 characters stay as they are.
  std::string wide;
  for (int i = 0; i < 201; ++i) wide += "é";
  std::string first;
  for (int i = 0; i < 200; ++i) first += "é";
  EXPECT_EQ(shell::ai::shorten_text(wide), first + "…");
}

}  // namespace
}  // namespace sound_app::ai
