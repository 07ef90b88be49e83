// The body of an open document.

#include <string>

#include "actions/key_contexts.h"
#include "editor/editor.h"
#include "editor/status_bar.h"

namespace sound_app::editor {

// Stacks a row with the focusable sound area above the status bar, the side panels joining the row
// while show_panels is set. Call it only with a document open, as active_tab must hold an index
// into tabs.
ui::AnyElement Editor::render_layout(ui::ViewContext& cx, EditorContext& self) {
  const document::DocumentTab& tab = tabs[*active_tab];
  ui::Div middle = ui::div().flex().flex_row().w_full().flex_1().min_h(0);
  if (show_panels) middle = std::move(middle).child(render_left_panel(cx, self));
  // The area takes what the fixed columns leave: 1200 less 248 and 336 is 616. The zero minimum
  // width lets it shrink below its content.
  middle = std::move(middle).child(ui::div()
                                       .id("area")
                                       .key_context(std::string(actions::kSoundAreaContext))
                                       .track_focus(area_focus_handle)
                                       .flex_1()
                                       .min_w(0)
                                       .h_full());
  if (show_panels) middle = std::move(middle).child(render_right_panel(cx, self));
  return ui::div()
      .flex()
      .flex_col()
      .size_full()
      .child(std::move(middle))
      .child(render_status_bar(*this, tab, cx, self))
      .into_any_element();
}

}  // namespace sound_app::editor
