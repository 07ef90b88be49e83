/*
 * Opens the approval question in a headless window and checks its texts, layout, answers and
 * closing. Each test calls ask(), which makes a new decision channel, opens the dialog and lets
 * the window settle; the test then clicks or presses and reads the outcome through decided(). The
 * fixture keeps one end of the channel for reading and a second sender for answering in place of a
 * button. A focusable field behind the dialog shows whether focus returns.
 */
#include "ai_connect/approval_view.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "texts/lookup.h"
#include "texts/tests/language_guard.h"
#include "ui/input/dispatch.h"
#include "ui/test/harness.h"
#include "ui/test/input.h"

namespace shell::ai::approval {
namespace {

using sound_app::ai::ToolKind;

std::shared_ptr<const std::string> shared(std::string text) { return std::make_shared<const std::string>(std::move(text)); }

// The members are built before the constructor body runs, so the language guard exists before
// English is stored, and as the first member it is destroyed last, after the harness.
class Approval : public ::testing::Test {
 protected:
  Approval() {
    // The tests compare whole English sentences, so the language must be set before anything is
    // rendered.
    l10n::ui_language.store(static_cast<std::uint8_t>(l10n::Language::en));
    harness_.render([this](ui::ViewContext& cx) {
      // The handle is stored in the fixture while rendering, so field_ is empty until the first
      // render has run; the focus call below depends on that.
      field_ = cx.use_focus_handle("field");
      return ui::div().id("content").size_full().child(ui::div().id("field").size(20).track_focus(*field_)).into_any_element();
    });
    // Focus starts on the field, so that a closed question has somewhere to give it back to.
    ui::focus(harness_.window(), *field_);
    harness_.run_until_idle();
  }

  // Opens the question; the decisions that arrive go to `decision_`.
  ui::kit::DialogHandle ask(ToolKind kind, bool undoable, std::string client = "Claude",
                            std::string document = "take.wav") {
    // Every question gets its own channel, and the previous receiver and sender are replaced. A
    // decision left over from an earlier question can therefore not be read as the answer to this
    // one.
    auto channel = make_decision_channel(harness_.app());
    receiver_.emplace(std::move(channel.second));
    // A second sender on the same channel, with which a test can decide before any button does.
    sender_.emplace(channel.first);
    const ui::kit::DialogHandle handle = open_approval(
        harness_.window(),
        ApprovalView{shared(std::move(client)), shared("Delete 0:00.000 to 0:01.000 and close the gap"),
                     shared(std::move(document)), undoable, kind, channel.first, {}});
    harness_.run_until_idle();
    return handle;
  }
  bool shown(std::string_view id) const { return harness_.find(id) != nullptr; }
  std::optional<ApprovalDecision> decided() {
    // Polls the awaitable by hand instead of suspending: when no decision is ready the result is
    // nullopt, so a missing answer fails the comparison rather than hanging the test.
    auto slot = receiver_->wait();
    return slot.await_ready() ? slot.await_resume() : std::nullopt;
  }

  l10n::testing::UiLanguageGuard language_;
  ui::test::Harness harness_;
  std::optional<ui::FocusHandle> field_;
  std::optional<DecisionReceiver> receiver_;
  std::optional<DecisionSender> sender_;
};

TEST_F(Approval, AChangeShowsItsTextsTheUndoNoteAndThreeAnswers) {
  ask(ToolKind::Change, true);
  EXPECT_EQ(harness_.text("ai-approval-heading"), "Claude wants to do this");
  EXPECT_EQ(harness_.text("ai-approval-text"), "Delete 0:00.000 to 0:01.000 and close the gap");
  EXPECT_EQ(harness_.text("ai-approval-document"), "Document: take.wav");
  EXPECT_EQ(harness_.text("ai-approval-undo"), "You can undo this afterwards with Undo.");
  EXPECT_EQ(harness_.text("ai-deny"), "Don’t Allow");
  EXPECT_EQ(harness_.text("ai-allow-session"), "Allow for This Session");
  EXPECT_EQ(harness_.text("ai-allow-once"), "Allow Once");
  // In this order along the row, ending at its end.
  EXPECT_LT(harness_.bounds("ai-deny").origin.x, harness_.bounds("ai-allow-session").origin.x);
  EXPECT_LT(harness_.bounds("ai-allow-session").origin.x, harness_.bounds("ai-allow-once").origin.x);
  // The text lines take the full width of the dialog's content, not just the width of their
  // longest text.
  EXPECT_FLOAT_EQ(harness_.bounds("ai-approval").size.width, harness_.bounds("ai-approval-lines").size.width);
  EXPECT_TRUE(harness_.texts_past_their_box().empty());
}

// Hungarian's three answers are wider than the dialog: they wrap, the row still ending at its end.
TEST_F(Approval, AnswersTooWideForOneLineWrapInsideTheDialog) {
  // Replaces the English stored by the fixture; it has to happen before ask(), which renders the
  // texts.
  l10n::ui_language.store(static_cast<std::uint8_t>(l10n::Language::hu));
  ask(ToolKind::Change, true);
  EXPECT_EQ(harness_.texts_past_their_box(), std::vector<std::string>{});
  const ui::Bounds stack = harness_.bounds("ai-approval");
  EXPECT_GE(harness_.bounds("ai-deny").origin.x, stack.origin.x);
  // A larger y means that the last answer sits on a lower row than the first, so the row really
  // wrapped.
  EXPECT_GT(harness_.bounds("ai-allow-once").origin.y, harness_.bounds("ai-deny").origin.y);
  EXPECT_FLOAT_EQ(harness_.bounds("ai-allow-once").right(), stack.right());
}

// Sizes and gaps are read from the computed styles, and one gap is also measured from the laid-out
// boxes, which would reveal a margin or padding the style values do not show.
TEST_F(Approval, TheLinesHaveTheirSizesAndThePartsTheirGaps) {
  ask(ToolKind::Change, true);
  const struct {
    std::string_view id;
    float size;
    float weight;
  } lines[] = {
      {"ai-approval-heading", 15, 600},
      {"ai-approval-text", 13, 400},
      {"ai-approval-document", 12, 400},
      {"ai-approval-undo", 12, 400},
  };
  for (const auto& line : lines) {
    const auto style = harness_.style(line.id);
    ASSERT_TRUE(style.has_value()) << line.id;
    EXPECT_FLOAT_EQ(style->text.size, line.size) << line.id;
    EXPECT_FLOAT_EQ(style->text.weight, line.weight) << line.id;
  }
  EXPECT_FLOAT_EQ(harness_.style("ai-approval-text")->text.resolved_line_height(), 18);
  EXPECT_FLOAT_EQ(harness_.style("ai-approval")->box.row_gap, 14);
  EXPECT_FLOAT_EQ(harness_.style("ai-approval-lines")->box.row_gap, 4);
  EXPECT_FLOAT_EQ(harness_.style("ai-approval-buttons")->box.column_gap, 8);
  EXPECT_FLOAT_EQ(harness_.bounds("ai-approval-document").origin.y - harness_.bounds("ai-approval-text").origin.y,
                  harness_.bounds("ai-approval-text").size.height + 4);
}

// Two separate rules are at work: the kind decides whether the session answer is offered, and the
// undoable flag decides whether the undo note appears. The second question, a change that cannot
// be undone, tells them apart.
TEST_F(Approval, AnExportOrASelectionLeavesOutWhatDoesNotApply) {
  ask(ToolKind::Export, false);
  EXPECT_FALSE(shown("ai-allow-session"));
  EXPECT_FALSE(shown("ai-approval-undo"));
  EXPECT_TRUE(shown("ai-allow-once"));
  // Closes the first question, so that the lookups below can only find parts of the second.
  ui::test::click(harness_, "ai-deny");

  ask(ToolKind::Change, false);
  EXPECT_TRUE(shown("ai-allow-session"));
  EXPECT_FALSE(shown("ai-approval-undo"));
}

// The client and document names come from outside the app, so markup in them has to appear as
// plain characters.
TEST_F(Approval, NamesAreShownAsTyped) {
  ask(ToolKind::Change, true, "<b>x</b>", "<i>take</i>.wav");
  EXPECT_EQ(harness_.text("ai-approval-heading"), "<b>x</b> wants to do this");
  EXPECT_EQ(harness_.text("ai-approval-document"), "Document: <i>take</i>.wav");
}

TEST_F(Approval, EachButtonSendsItsDecisionClosesTheQuestionAndGivesFocusBack) {
  const struct {
    std::string_view button;
    ApprovalDecision decision;
  } cases[] = {
      {"ai-allow-once", ApprovalDecision::AllowOnce},
      {"ai-allow-session", ApprovalDecision::AllowForSession},
      {"ai-deny", ApprovalDecision::Deny},
  };
  // All three questions run in the same window, so each round also needs the one before to have
  // closed its dialog and returned the focus.
  for (const auto& c : cases) {
    ask(ToolKind::Change, true);
    ui::test::click(harness_, c.button);
    EXPECT_EQ(decided(), c.decision) << c.button;
    EXPECT_FALSE(ui::kit::has_open_dialog(harness_.window())) << c.button;
    EXPECT_TRUE(ui::is_focused(harness_.window(), *field_)) << c.button;
  }
}

TEST_F(Approval, TheKitsOwnGesturesDoNotDismissItAndClosingItDenies) {
  const ui::kit::DialogHandle handle = ask(ToolKind::Change, true);
  // Escape must leave the question open, since it is not one of the answers.
  ui::test::press(harness_, "escape");
  EXPECT_TRUE(ui::kit::has_open_dialog(harness_.window()));
  // Closing from code, with no button pressed, still sends a decision, so whoever waits on the
  // receiver gets Deny instead of waiting on.
  ui::kit::close_dialog(harness_.window(), handle);
  harness_.run_until_idle();
  EXPECT_EQ(decided(), ApprovalDecision::Deny);
}

TEST_F(Approval, AButtonAfterAnotherDecisionChangesAndClosesNothing) {
  ask(ToolKind::Change, true);
  ASSERT_TRUE(sender_->try_send(ApprovalDecision::NoAnswer));  // the timer came first
  ui::test::click(harness_, "ai-allow-once");
  // The click came second, so it does not close the dialog, and the receiver below still reads the
  // first decision.
  EXPECT_TRUE(ui::kit::has_open_dialog(harness_.window()));
  EXPECT_EQ(decided(), ApprovalDecision::NoAnswer);
}

}  // namespace
}  // namespace shell::ai::approval
