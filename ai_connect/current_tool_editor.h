#pragma once

// The editor window in view as AI Connect reaches it: an app-wide global set
// when the editor window opens, holding the window's handle and a way to run
// work on its editor inside an update of the editor's entity, so that the
// editor's observers and redraws follow an assistant's work as they follow the
// user's. An unset global, a handle that no longer reaches a window or a
// released editor mean that no editor window is open.

#include <functional>
#include <optional>
#include <utility>

#include "ai_connect/tool_editor.h"
#include "ui/app.h"

namespace sound_app::ai {

using ToolEditorWork = std::function<void(ToolEditor&)>;
// Runs the work on the editor inside an update of its entity; false, without
// running it, when the entity has been released.
using ToolEditorUpdater = std::function<bool(ui::App&, const ToolEditorWork&)>;

struct CurrentToolEditor {
  ui::WindowHandle window;
  std::function<bool()> editor_alive;
  ToolEditorUpdater update;
};

// The editor entity `editor` of `window` becomes the editor in view; during
// each update, adapt(value, cx) gives the ToolEditor the work runs on.
template <class E, class Adapt>
void set_current_tool_editor(ui::App& app, ui::WindowHandle window, ui::WeakEntity<E> editor, Adapt adapt) {
  app.set_global(CurrentToolEditor{
      window, [editor] { return editor.upgrade().has_value(); },
      [editor = std::move(editor), adapt = std::move(adapt)](ui::App& app, const ToolEditorWork& work) {
        return editor.update(app, [&](E& value, ui::Context<E>& cx) { work(adapt(value, cx)); }).has_value();
      }});
}

// The global while its window is open and its editor lives.
std::optional<CurrentToolEditor> find_tool_editor(ui::App& app);
// Whether `window` shows a dialog that is not already closing; false when it has gone.
bool window_shows_dialog(ui::App& app, ui::WindowHandle window);

}  // namespace sound_app::ai
