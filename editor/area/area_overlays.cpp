/*
 * Builds the small labels laid over the document areas and attaches pointer input to the areas and
 * their marker flags. Listeners are added only when the editor has an AreaInput, and they forward
 * events to it. The press handlers are passed in as member pointers, so the wave and tracks areas
 * can share the same builders. A press on a flag is stopped there, which keeps it from also
 * starting a gesture in the area beneath.
 */
#include "editor/area/area_overlays.h"

#include <utility>

#include "editor/area/editor_listener.h"
#include "widgets/appearance.h"
#include "widgets/text_role.h"

namespace sound_app::editor {
namespace {

constexpr float kFlagHeight = 18.0f;
// Also serves as the corner radius, as kTagPadding does for the playhead tag.
constexpr float kFlagPadding = 6.0f;
constexpr float kFlagMaxWidth = 160.0f;
constexpr float kFlagTextSize = 12.0f;
constexpr float kFlagWeight = 600.0f;
constexpr float kTagPadding = 4.0f;
constexpr float kTagTextSize = 12.0f;

}  // namespace

ui::Div ruler_label(const RulerLabel& label, float top, const AreaColours& colours) {
  return ui::apply_text_role(
      ui::div().absolute().left(label.left).top(top).whitespace_nowrap().text_color(colours.faint).child(label.text),
      ui::TextRole::CAPTION);
}

// Unlike the ruler label and the playhead tag, the flag sets no position of its own, so placing it
// is left to the caller. Long names are cut with an ellipsis at the maximum width.
ui::Div marker_flag_box(const ui::ElementId& id, const MarkerFlag& flag, ui::Hsla colour, const Editor& editor,
                        EditorContext& self, MarkerPress press) {
  ui::Div element = ui::div()
                        .id(id)
                        .h(kFlagHeight)
                        .px(kFlagPadding)
                        .max_w(kFlagMaxWidth)
                        .rounded(kFlagPadding)
                        .line_height(kFlagHeight)
                        .bg(colour)
                        .text_color(ui::white())
                        .text_size(kFlagTextSize)
                        .font_weight(kFlagWeight)
                        .whitespace_nowrap()
                        .text_ellipsis()
                        .overflow_hidden()
                        .cursor(ui::CursorStyle::PointingHand)
                        .child(flag.name);
  if (!editor.area_input) return element;
  return std::move(element).on_mouse_down(editor_listener<ui::MouseDownEvent>(
      self, [index = flag.index, press](Editor& e, const ui::MouseDownEvent& event, ui::EventContext& ec, EditorContext& c) {
        ec.stop_propagation();
        // Tested again at the time of the event, since the input may have been removed after the
        // element was built.
        if (e.area_input) (e.area_input->*press)(e, index, event, c);
      }));
}

ui::Div playhead_tag(const PlayheadTag& tag, float top, const AreaColours& colours) {
  return ui::div()
      .absolute()
      .left(tag.left)
      .top(top)
      .px(kTagPadding)
      .rounded(kTagPadding)
      .bg(colours.primary)
      .text_color(colours.primary_foreground)
      .text_size(kTagTextSize)
      .whitespace_nowrap()
      .child(tag.text);
}

// Only the press differs between areas; wheel and pinch go to the same AreaInput methods for both
// and do not look at default_prevented.
ui::Div with_pointer_input(ui::Div root, const Editor& editor, EditorContext& self, AreaPress press) {
  if (!editor.area_input) return root;
  return std::move(root)
      .on_mouse_down(editor_listener<ui::MouseDownEvent>(
          self, [press](Editor& e, const ui::MouseDownEvent& event, ui::EventContext& ec, EditorContext& c) {
            // A press that a control over the area took (a menu entry, say) is not the area's.
            if (ec.default_prevented()) return;
            if (e.area_input) (e.area_input->*press)(e, event, c);
          }))
      .on_scroll_wheel(editor_listener<ui::ScrollWheelEvent>(
          self, [](Editor& e, const ui::ScrollWheelEvent& event, ui::EventContext&, EditorContext& c) {
            if (e.area_input) e.area_input->on_scroll_wheel(e, event, c);
          }))
      .on_pinch(editor_listener<ui::PinchEvent>(
          self, [](Editor& e, const ui::PinchEvent& event, ui::EventContext&, EditorContext& c) {
            if (e.area_input) e.area_input->on_pinch_zoom(e, event, c);
          }));
}

}  // namespace sound_app::editor
