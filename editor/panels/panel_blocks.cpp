/*
 * Builds styled containers and returns them by value, still open for more chained calls. Colours
 * are read from the theme while an element is built and copied into it, except for the pill, whose
 * colours come from its caller. Nothing is kept between calls, so a change of appearance shows
 * once the panel is built again.
 */
#include "editor/panels/panel_blocks.h"

#include <utility>
#include <vector>

#include "ui/input/pointer_events.h"
#include "widgets/appearance.h"
#include "widgets/text_role.h"

namespace sound_app::editor::panels {
namespace {

// On dark the card gets only a faint white outline; on light it gets a black shadow one pixel down
// and a faint black outline.
std::vector<ui::BoxShadow> card_shadows(bool dark) {
  if (dark) return {{ui::hsla(0, 0, 1, 0.06f), {0, 0}, 0, 1}};
  return {{ui::hsla(0, 0, 0, 0.06f), {0, 1}, 2, 0}, {ui::hsla(0, 0, 0, 0.05f), {0, 0}, 0, 1}};
}

}  // namespace

// The hover colour is copied into the callback, which runs later and has no view context to ask.
ui::Div panel_list_row(ui::ElementId id, ui::ViewContext& cx) {
  const ui::Hsla hover = ui::theme_colors(cx).hover_background;
  return ui::div()
      .id(std::move(id))
      .flex()
      .flex_row()
      .items_center()
      .min_h(32)
      .px(8)
      .gap(8)
      .rounded(6)
      .cursor(ui::CursorStyle::PointingHand)
      .hover([hover](ui::StyleRefinement s) { return std::move(s).bg(hover); });
}

// The zero minimum width lets the column become narrower than its text. Without it a long name
// would push the row's later children, such as a delete button, out instead of being cut.
ui::Div panel_row_label(std::string name) {
  return ui::div().flex().flex_col().flex_1().min_w(0).child(
      ui::apply_text_role(ui::div(), ui::TextRole::BODY).whitespace_nowrap().overflow_hidden().text_ellipsis().child(
          std::move(name)));
}

// A line of 16 px with 4 px above and below gives the 24 px. The huge radius keeps the ends round
// at any height.
ui::Div panel_pill(std::string label, ui::Hsla text, ui::Hsla background) {
  return ui::div()
      .flex()
      .items_center()
      // One line makes it 24 px high; a label too long for the room wraps.
      .min_h(24)
      .py(4)
      .px(10)
      .rounded(9999)
      .bg(background)
      .child(ui::div().text_size(12).line_height(16).font_weight(500).text_color(text).child(std::move(label)));
}

ui::Div panel_hint(std::string text, ui::ViewContext& cx) {
  return ui::apply_text_role(ui::div().px(8).py(10), ui::TextRole::CAPTION)
      .text_color(ui::theme_colors(cx).secondary_text)
      .child(std::move(text));
}

ui::Div panel_heading(std::string text, ui::ViewContext& cx) {
  return ui::div()
      .flex()
      .flex_col()
      .px(16)
      .pt(12)
      .pb(14)
      .gap(8)
      .border_b(1)
      .border_color(ui::theme_colors(cx).border)
      .child(ui::apply_text_role(ui::div(), ui::TextRole::STRONG).child(std::move(text)));
}

ui::Div left_panel_heading(std::string text, ui::ViewContext& cx) {
  return ui::apply_text_role(ui::div().px(8).pt(14).pb(6), ui::TextRole::CAPTION)
      .font_weight(600)
      .text_color(ui::theme_colors(cx).secondary_text)
      .child(std::move(text));
}

// Background and shadow come from the same palette, so they cannot disagree about the appearance.
ui::Div panel_card(ui::ViewContext& cx) {
  const ui::UiPalette& palette = ui::theme_colors(cx);
  return ui::div()
      .flex()
      .flex_col()
      .p(12)
      .gap(6)
      .rounded(8)
      .bg(palette.popover_background)
      .shadow(card_shadows(palette.is_dark));
}

}  // namespace sound_app::editor::panels
