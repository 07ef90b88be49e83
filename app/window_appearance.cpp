/*
 * Ties the theme to a window's appearance: one function installs a lasting observer that applies
 * the effective appearance, the other has the window announce its appearance after the current
 * update, which sets such observers off.
 */
#include "app/window_appearance.h"

#include "ui/input/window_events.h"
#include "ui/view_context.h"
#include "ui/window.h"
#include "widgets/appearance.h"

namespace sound_app::app {

void follow_window_appearance(ui::App& app, ui::WindowHandle window) {
  ui::Window* shown = app.find_window(window.id);
  if (shown == nullptr) return;
  ui::observe_window_appearance(*shown, [](ui::ViewContext& cx) {
    ui::apply_appearance(ui::effective_appearance(cx.window()), cx.app());
  }).detach();
}

// The deferred call keeps the handle, not a window pointer, as the window may close first; the
// result is ignored for that reason.
void reread_appearance_later(ui::App& app, ui::WindowHandle window) {
  app.defer([window](ui::App& later) {
    (void)later.update_window(window, [](ui::Window& shown, ui::App&) { ui::window_appearance_changed(shown); });
  });
}

}  // namespace sound_app::app
