#pragma once

// The document areas' pointer and slider listeners: each holds a weak handle to the editor and
// runs its body in an update of it; nothing once the editor has gone.

#include <optional>
#include <utility>

#include "editor/area/wave_area_paint.h"
#include "editor/editor.h"
#include "ui/input/interactivity.h"
#include "widgets/slider.h"

namespace sound_app::editor {

template <typename Event, typename Body>
ui::Listener<Event> editor_listener(EditorContext& self, Body body) {
  return [editor = self.weak_entity(), body = std::move(body)](const Event& event, ui::EventContext& ec) {
    (void)Editor::listener(editor, ec.app(), [&](Editor& e, EditorContext& cx) { body(e, event, ec, cx); });
  };
}

// A slider's change: body(editor, value, context) through Editor::update_with_value, in an
// update of the editor; nothing, without a word, once it has gone.
template <typename Body>
ui::components::slider::ChangeFn editor_value_listener(EditorContext& self, Body body) {
  return [editor = self.weak_entity(), body = std::move(body)](double value, ui::ViewContext& vc) {
    (void)Editor::update_with_value(editor, vc.app(), body, value);
  };
}

// The window-wide move and release listeners that carry a drag begun in an area; none
// without pointer input.
std::optional<DragListeners> area_drag_listeners(const Editor& editor, EditorContext& self);

}  // namespace sound_app::editor
