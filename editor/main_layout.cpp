// The body of an open document.

#include <string>

#include "actions/key_contexts.h"
#include "editor/editor.h"
#include "editor/status_bar.h"

namespace sound_app::editor {

ui::AnyElement Editor::render_layout(ui::ViewContext& cx, EditorContext& self) {
  const document::DocumentTab& tab = tabs[*active_tab];
  return ui::div()
      .flex()
      .flex_col()
      .size_full()
      .child(ui::div()
                 .id("area")
                 .key_context(std::string(actions::kSoundAreaContext))
                 .track_focus(area_focus_handle)
                 .w_full()
                 .flex_1()
                 .child(render_wave_area(cx, self)))
      .child(render_status_bar(*this, tab, cx, self))
      .into_any_element();
}

}  // namespace sound_app::editor
