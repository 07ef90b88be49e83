/*
 * Finds the editor in view and tells whether a window shows a dialog, looking the window up afresh
 * by id on each call.
 */
#include "ai_connect/current_tool_editor.h"

#include "ui/kit/layers.h"
#include "ui/window.h"

namespace sound_app::ai {

std::optional<CurrentToolEditor> find_tool_editor(ui::App& app) {
  if (!app.has_global<CurrentToolEditor>()) return std::nullopt;
  const CurrentToolEditor& current = app.global<CurrentToolEditor>();
  // The global can outlast both its window and its editor, so each is tested.
  if (!current.editor_alive() || app.find_window(current.window.id) == nullptr) return std::nullopt;
  return current;
}

bool window_shows_dialog(ui::App& app, ui::WindowHandle window) {
  ui::Window* found = app.find_window(window.id);
  return found != nullptr && ui::kit::has_open_dialog(*found);
}

}  // namespace sound_app::ai
