// The document area's views, empty until the wave and tracks areas are built into them.

#include "editor/editor.h"

namespace sound_app::editor {

ui::AnyElement Editor::render_wave_area(ui::ViewContext&, EditorContext&) {
  return ui::div().id("wave-area").size_full().into_any_element();
}

ui::AnyElement Editor::render_tracks_area(ui::ViewContext&, EditorContext&) {
  return ui::div().id("tracks-area").size_full().into_any_element();
}

}  // namespace sound_app::editor
