/*
 * Nests the editor's update inside the main window's, so a step runs with both open, and reports
 * whether the window's update went through.
 */
#include "app/main_window_editor.h"

#include <utility>

#include "shell/current_editor.h"
#include "shell/main_window.h"

namespace sound_app::app {

bool run_in_main_window(ui::App& app, const shell::EditorStep& step) {
  if (!app.has_global<shell::MainWindow>()) return false;
  const std::optional<ui::WindowHandle> window = app.global<shell::MainWindow>().window;
  const auto editor = shell::current_editor(app);
  if (!window || !editor) return false;
  return app
      .update_window(*window,
                     [&](ui::Window&, ui::App& updating) {
                       editor->update(updating, [&](editor::Editor& e, editor::EditorContext& cx) { step(e, cx); });
                     })
      .has_value();
}

// The step is moved into the closure because it has to outlive this call; the result is dropped,
// as no caller is left waiting.
void defer_to_main_window(ui::App& app, shell::EditorStep step) {
  app.defer([step = std::move(step)](ui::App& later) { (void)run_in_main_window(later, step); });
}

}  // namespace sound_app::app
