/*
 * Builds the approval dialog and turns its clicks into one decision. open_approval moves the view
 * into shared ownership; the dialog's render callback holds it strongly, the buttons weakly. A
 * click sends its decision first and closes the dialog after that, so the denial from the close
 * hook then finds the slot taken. Closing without a click ends as Deny.
 */
#include "ai_connect/approval_view.h"

#include <utility>

#include "base/fill_placeholders.h"
#include "texts/lookup.h"
#include "widgets/appearance.h"
#include "widgets/button.h"
#include "widgets/text_role.h"

namespace shell::ai::approval {

namespace {

namespace button = ui::components::button;

const ui::TextRole kQuestionRole{13, 18, 400};
const ui::TextRole kNoteRole{12, 16, 400};

// A click closes the dialog just when its own decision went in. After a first click on Allow once,
// a further click gets false from try_send and does nothing.
button::Button answer_button(const std::weak_ptr<ApprovalView>& view, std::string_view id, std::string label,
                             ApprovalDecision decision, button::ButtonVariant variant) {
  return std::move(button::Button(ui::ElementId(std::string(id)), std::move(label))
                       .with_variant(variant)
                       .with_on_click([view, decision](ui::ViewContext& cx) {
                         const std::shared_ptr<ApprovalView> alive = view.lock();
                         if (alive && alive->decision.try_send(decision)) cx.close_dialog(alive->dialog);
                       }));
}

}  // namespace

ui::AnyElement render_approval(const std::shared_ptr<ApprovalView>& self, ui::ViewContext& cx) {
  const l10n::AiConnectTexts& texts = l10n::texts<l10n::AiConnectTexts>();
  const ui::UiPalette& palette = ui::theme_colors(cx);
  const std::weak_ptr<ApprovalView> weak = self;

  ui::Div lines =
      ui::div()
          .id("ai-approval-lines")
          .w_full()
          .flex_col()
          .gap(4)
          .child(ui::apply_text_role(ui::div().id("ai-approval-heading"), ui::TextRole::HEADING)
                     .text_color(palette.text)
                     .child(ui::fill_placeholders(texts.approval_title, {{"client", *self->client}})))
          .child(ui::apply_text_role(ui::div().id("ai-approval-text"), kQuestionRole)
                     .text_color(palette.text)
                     .child(*self->text))
          .child(ui::apply_text_role(ui::div().id("ai-approval-document"), kNoteRole)
                     .text_color(palette.secondary_text)
                     .child(ui::fill_placeholders(texts.approval_document, {{"name", *self->document}})));

  // Long answers (in Hungarian, say) wrap onto a second line rather than reach past the dialog.
  ui::Div buttons = ui::div().id("ai-approval-buttons").flex_row().flex_wrap().justify_end().gap(8).pt(4).child(
      answer_button(weak, "ai-deny", std::string(texts.dont_allow), ApprovalDecision::Deny,
                    button::ButtonVariant::Secondary)
          .into_any_element());
  // Permission for the session is offered for changes alone: a Change shows three answers, another
  // kind two, Deny and AllowOnce.
  if (self->kind == sound_app::ai::ToolKind::Change) {
    buttons = std::move(buttons).child(answer_button(weak, "ai-allow-session", std::string(texts.allow_for_session),
                                                     ApprovalDecision::AllowForSession, button::ButtonVariant::Ghost)
                                           .into_any_element());
  }
  buttons = std::move(buttons).child(answer_button(weak, "ai-allow-once", std::string(texts.allow_once),
                                                   ApprovalDecision::AllowOnce, button::ButtonVariant::Primary)
                                         .into_any_element());

  ui::Div stack = ui::div().id("ai-approval").w_full().flex_col().gap(14).child(std::move(lines));
  if (self->undoable) {
    stack = std::move(stack).child(ui::apply_text_role(ui::div().id("ai-approval-undo"), kNoteRole)
                                       .text_color(palette.secondary_text)
                                       .child(std::string(texts.approval_undo_hint)));
  }
  return std::move(stack).child(std::move(buttons)).into_any_element();
}

ui::kit::DialogHandle open_approval(ui::Window& window, ApprovalView view) {
  auto shown = std::make_shared<ApprovalView>(std::move(view));
  ui::kit::DialogOptions options;
  options.width = 480;
  options.may_dismiss = [](ui::ViewContext&) { return false; };
  // The hook holds a copy of the sender, not the view, so it can answer without the view. That
  // copy counts as a sender, so the receiver is not told that all senders have gone while the hook
  // exists.
  options.on_close = [decision = shown->decision](ui::ViewContext&) { (void)decision.try_send(ApprovalDecision::Deny); };
  const ui::kit::DialogHandle handle =
      ui::kit::open_dialog(window, [shown](ui::ViewContext& cx) { return render_approval(shown, cx); }, std::move(options));
  // The handle exists once open_dialog has returned, so it is stored afterwards in the shared
  // view, where the click handler reads it to know which dialog to close.
  shown->dialog = handle;
  return handle;
}

}  // namespace shell::ai::approval
