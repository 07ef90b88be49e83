// The document area of a session, empty until the tracks area is built into it.

#include "editor/editor.h"

namespace sound_app::editor {

ui::AnyElement Editor::render_tracks_area(ui::ViewContext&, EditorContext&) {
  return ui::div().id("tracks-area").size_full().into_any_element();
}

}  // namespace sound_app::editor
