#pragma once

// The editor window in view as AI Connect reaches it: an app-wide global set
// when the editor window opens, holding the window's handle and its editor
// weakly. An unset global, a handle that no longer reaches a window or a
// released editor mean that no editor window is open.

#include <memory>
#include <optional>

#include "ai_connect/tool_editor.h"
#include "ui/app.h"

namespace sound_app::ai {

struct CurrentToolEditor {
  ui::WindowHandle window;
  std::weak_ptr<ToolEditor> editor;
};

struct EditorInView {
  ui::WindowHandle window;
  std::shared_ptr<ToolEditor> editor;
};

void set_current_tool_editor(ui::App& app, ui::WindowHandle window, std::weak_ptr<ToolEditor> editor);
std::optional<EditorInView> find_tool_editor(ui::App& app);
// Whether `window` shows a dialog that is not already closing; false when it has gone.
bool window_shows_dialog(ui::App& app, ui::WindowHandle window);

}  // namespace sound_app::ai
