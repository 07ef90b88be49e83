// The body of an open document.

#include <string>

#include "actions/key_contexts.h"
#include "editor/editor.h"

namespace sound_app::editor {

ui::AnyElement Editor::render_layout(ui::ViewContext&, EditorContext&) {
  return ui::div()
      .id("area")
      .key_context(std::string(actions::kSoundAreaContext))
      .track_focus(area_focus_handle)
      .size_full()
      .into_any_element();
}

}  // namespace sound_app::editor
