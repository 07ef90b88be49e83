/*
 * Builds a search field as one framed row: an icon, the input area and an optional trailing
 * element. The text input has no border of its own, since the frame draws the border and
 * background. The caller decides through `show_hint` when the hint appears; the input's text is
 * not examined here. Each part's element id is derived from `id`.
 */
#include "shell/search_field.h"

#include <utility>

#include "ui/input/dispatch.h"
#include "ui/kit/theme.h"
#include "widgets/appearance.h"
#include "widgets/text_role.h"

namespace shell {

ui::AnyElement shell_search_field(const ui::ElementId& id, const ui::Entity<ui::kit::TextInputState>& input,
                                  std::string hint, bool show_hint, std::optional<ui::AnyElement> trailing,
                                  ui::ViewContext& cx) {
  ui::App& app = cx.app();
  const ui::UiPalette& palette = ui::theme_colors(app);
  const ui::Hsla muted = palette.tertiary_text;

  // Relative positioning makes this box the one that the hint's absolute inset(0) fills. Growing
  // from a zero basis gives it the width left over by the icon and the trailing element, and
  // min_w(0) lets it become narrower than its content.
  ui::Div input_area = ui::apply_text_role(ui::div()
                                               .id(ui::part_id(id, "input"))
                                               .relative_position()
                                               .flex_grow(1)
                                               .flex_shrink(1)
                                               .flex_basis(ui::relative(0))
                                               .min_w(0)
                                               .text_color(palette.text),
                                           ui::TextRole::BODY)
                             .child(ui::kit::text_input(id, input, cx).border(0).px(0).text_color(palette.text));
  if (show_hint) {
    // The hint lies over the input (the platform's own text field may paint the input's box), so
    // a press on it hands the focus to the input itself.
    const ui::FocusHandle focus = input.read(app).focus();
    // The hint's zero padding matches the input's, so both texts start at the same left edge. A
    // hint too long for the field stays on one line and ends in an ellipsis. The press handler
    // holds its own copy of the focus handle because it runs after this function has returned.
    input_area = std::move(input_area)
                     .child(ui::div()
                                .id(ui::part_id(id, "hint"))
                                .absolute()
                                .inset(0)
                                .flex_row()
                                .items_center()
                                .px(0)
                                .cursor(ui::CursorStyle::IBeam)
                                .on_mouse_down([focus](const ui::MouseDownEvent&, ui::EventContext& e) {
                                  // Turns off the default handling of the press, so that the focus
                                  // set on the next line is the one that counts.
                                  e.prevent_default();
                                  ui::focus(e.window(), focus);
                                })
                                .child(ui::div()
                                           .id(ui::part_id(ui::part_id(id, "hint"), "text"))
                                           .min_w(0)
                                           .overflow_hidden()
                                           .whitespace_nowrap()
                                           .text_ellipsis()
                                           .text_color(muted)
                                           .child(std::move(hint))));
  }

  // The input area starts 33 in from the frame's left edge: 1 border, 10 padding, 16 icon and 6
  // gap. The icon may not shrink, so in a narrow row the input area gives up the width.
  ui::Div frame = ui::div()
                      .id(ui::part_id(id, "frame"))
                      .flex_row()
                      .items_center()
                      .relative_position()
                      .h(32)
                      .px(10)
                      .gap(6)
                      .border(1)
                      .rounded(6)
                      .bg(ui::kit::theme_color(app, ui::kit::ThemeColor::Background))
                      .border_color(ui::kit::theme_color(app, ui::kit::ThemeColor::InputBorder))
                      .child(ui::div()
                                 .id(ui::part_id(id, "icon"))
                                 .flex_shrink_0()
                                 .text_color(muted)
                                 .child(ui::svg("icons/search.svg").size(16)))
                      .child(std::move(input_area));
  // The wrapper is added only when there is something to hold, since an empty child would still
  // cost a gap of 6.
  if (trailing) {
    frame = std::move(frame).child(
        ui::div().id(ui::part_id(id, "trailing")).flex_shrink_0().child(std::move(*trailing)));
  }
  return std::move(frame).into_any_element();
}

}  // namespace shell
