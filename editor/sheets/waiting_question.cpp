/*
 * Sends the answer's code first, then closes the question's dialog, unless the send is unset or
 * refused or the owner has expired.
 */
#include "editor/sheets/waiting_question.h"

namespace sound_app::editor::sheets {

void update_window(const WaitingQuestion& question, std::uint8_t code, ui::App& app) {
  if (!question.try_send || !question.try_send(code)) return;
  if (question.owner.expired()) return;
  (void)app.update_window(question.window,
                          [&](ui::Window& window, ui::App&) { ui::kit::close_dialog(window, question.dialog); });
}

}  // namespace sound_app::editor::sheets
