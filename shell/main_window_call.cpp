/*
 * Runs an operation on the current editor inside the main window, either at once with an error
 * result or deferred with the result dropped. Opening paths builds on the deferred call, which
 * builds on the immediate one, so window and editor are looked up only when the operation is due.
 */
#include "shell/main_window_call.h"

#include <memory>
#include <utility>

#include "shell/current_editor.h"
#include "shell/main_window.h"

namespace shell {

using sound_app::editor::Editor;
using sound_app::editor::EditorContext;
using sound_app::editor::HandOverStep;
using sound_app::editor::StepOperation;

std::expected<void, ui::Error> run_in_main_window(ui::App& app, StepOperation operation) {
  // The global may be absent, or present with no window in it; both give the same error.
  if (!app.has_global<MainWindow>() || !app.global<MainWindow>().window) return std::unexpected(ui::Error::window_not_found());
  const ui::WindowHandle window = *app.global<MainWindow>().window;
  std::optional<ui::Entity<Editor>> editor = current_editor(app);
  if (!editor) return std::unexpected(ui::Error::entity_released());
  const auto ran = sound_app::editor::hand_over(app, window, HandOverStep(std::move(*editor), std::move(operation)));
  if (!ran) return std::unexpected(ran.error());
  return {};
}

void call_main_window(ui::App& app, StepOperation operation) {
  // Copies of the deferred lambda share this one operation. It is moved out when run, so it serves
  // a single run.
  auto held = std::make_shared<StepOperation>(std::move(operation));
  app.defer([held](ui::App& a) { (void)run_in_main_window(a, std::move(*held)); });
}

void open_paths_in_main_window(ui::App& app, std::vector<std::filesystem::path> paths) {
  call_main_window(app, [paths = std::move(paths)](Editor& e, EditorContext& cx, ui::Window&) {
    for (const std::filesystem::path& path : paths) e.open_path(path, std::nullopt, cx);
  });
}

}  // namespace shell
