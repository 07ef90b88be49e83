/*
 * Upgrades the weak handle in the CurrentEditor global, so a missing global and a dead editor both
 * give none.
 */
#include "shell/current_editor.h"

namespace shell {

std::optional<ui::Entity<sound_app::editor::Editor>> current_editor(ui::App& app) {
  if (!app.has_global<CurrentEditor>()) return std::nullopt;
  auto editor = app.global<CurrentEditor>().editor.upgrade();
  if (!editor) return std::nullopt;
  return *std::move(editor);
}

}  // namespace shell
