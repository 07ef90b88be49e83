/*
 * Sends before closing: an empty sender, a refused answer or an expired owner each end the call
 * early.
 */
#include "ui/kit/waiting_question.h"

namespace ui::kit {

void update_window(const WaitingQuestion& question, std::uint8_t code, App& app) {
  if (!question.try_send || !question.try_send(code)) return;
  if (question.owner.expired()) return;
  (void)app.update_window(question.window, [&](Window& window, App&) { close_dialog(window, question.dialog); });
}

}  // namespace ui::kit
