#pragma once

// The document areas' pointer listeners: each holds a weak handle to the editor and runs its
// body in an update of it through Editor::listener; nothing once the editor has gone.

#include <optional>
#include <utility>

#include "editor/area/wave_area_paint.h"
#include "editor/editor.h"
#include "ui/input/interactivity.h"

namespace sound_app::editor {

template <typename Event, typename Body>
ui::Listener<Event> editor_listener(EditorContext& self, Body body) {
  return [editor = self.weak_entity(), body = std::move(body)](const Event& event, ui::EventContext& ec) {
    (void)Editor::listener(editor, ec.app(), [&](Editor& e, EditorContext& cx) { body(e, event, ec, cx); });
  };
}

// The window-wide move and release listeners that carry a drag begun in an area; none
// without pointer input.
std::optional<DragListeners> area_drag_listeners(const Editor& editor, EditorContext& self);

}  // namespace sound_app::editor
