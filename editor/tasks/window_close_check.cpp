/*
 * Decides whether a window may close by running the editor's close request inside an update of
 * that window and reading the answer back from a local.
 */
#include "editor/tasks/window_close_check.h"

#include "editor/tasks/hand_over_step.h"
#include "ui/window.h"

namespace sound_app::editor {

CloseStepResult run_close_step(ui::App& app, ui::WindowHandle window, const ui::WeakEntity<Editor>& editor) {
  // Stays so when the step runs but the editor has gone, which lets the window close.
  auto answer = CloseStepResult::MayClose;
  // The lambda writes through a reference to this frame, so the step has to run before the answer
  // is read below.
  const auto ran = hand_over(app, window, HandOverStep(editor, [&answer](Editor& e, EditorContext& cx, ui::Window&) {
                               answer = e.on_close_request(cx) ? CloseStepResult::MayClose : CloseStepResult::StayOpen;
                             }));
  if (!ran || *ran == kStepNotRun) return CloseStepResult::WindowGone;
  return answer;
}

bool window_may_close(const ui::WeakApp& weak_app, ui::WindowHandle window, const ui::WeakEntity<Editor>& editor) {
  const auto app = weak_app.upgrade();
  if (!app) return true;
  if ((*app)->is_quitting()) return true;
  // WindowGone counts as yes: a window that cannot be updated has nobody left to ask.
  return run_close_step(**app, window, editor) != CloseStepResult::StayOpen;
}

}  // namespace sound_app::editor
