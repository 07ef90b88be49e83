#include "ai_connect/current_tool_editor.h"

#include "ui/kit/layers.h"
#include "ui/window.h"

namespace sound_app::ai {

void set_current_tool_editor(ui::App& app, ui::WindowHandle window, std::weak_ptr<ToolEditor> editor) {
  app.set_global(CurrentToolEditor{window, std::move(editor)});
}

std::optional<EditorInView> find_tool_editor(ui::App& app) {
  if (!app.has_global<CurrentToolEditor>()) return std::nullopt;
  const CurrentToolEditor& current = app.global<CurrentToolEditor>();
  std::shared_ptr<ToolEditor> editor = current.editor.lock();
  if (!editor || app.find_window(current.window.id) == nullptr) return std::nullopt;
  return EditorInView{current.window, std::move(editor)};
}

bool window_shows_dialog(ui::App& app, ui::WindowHandle window) {
  ui::Window* found = app.find_window(window.id);
  return found != nullptr && ui::kit::has_open_dialog(*found);
}

}  // namespace sound_app::ai
