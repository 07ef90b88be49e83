/*
 * Turns window-wide pointer moves and the left button's release into calls that continue and end
 * the editor's area drag.
 */
#include "editor/area/editor_listener.h"

namespace sound_app::editor {

std::optional<DragListeners> area_drag_listeners(const Editor& editor, EditorContext& self) {
  // Tested once, when the listeners are built, not on each event.
  if (!editor.area_input) return std::nullopt;
  return DragListeners{
      editor_listener<ui::MouseMoveEvent>(
          self, [](Editor& e, const ui::MouseMoveEvent& event, ui::EventContext&, EditorContext& c) {
            e.drag_in_area(event, c);
          }),
      editor_listener<ui::MouseUpEvent>(
          self, [](Editor& e, const ui::MouseUpEvent& event, ui::EventContext&, EditorContext& c) {
            // Releasing another button mid-drag leaves the drag running.
            if (event.button == ui::MouseButton::Left) e.end_area_drag(c);
          })};
}

}  // namespace sound_app::editor
