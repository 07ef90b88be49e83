/*
 * Lays out a centred column of icon tile, title and message, and appends a button only when an
 * action is given. Rendering leaves the record unchanged, so texts and handler are copied into the
 * elements.
 */
#include "widgets/empty_state.h"

#include "widgets/appearance.h"
#include "widgets/button.h"
#include "widgets/text_role.h"

namespace ui::components::empty {

Div EmptyState::render(ViewContext& cx) const {
  const UiPalette& palette = theme_colors(cx);
  // The gap of 8 applies between all children, and margins add to it: the tile's 4 makes 12 above
  // the title, and the button's wrapper adds 6 to make 14 below the message.
  Div column = div()
                   .id(id)
                   .w_full()
                   .flex_col()
                   .items_center()
                   .gap(8)
                   .py(28)
                   .px(20)
                   .text_align(TextAlign::Center)
                   .child(div()
                              .id(part_id(id, "icon"))
                              .size(44)
                              .mb(4)
                              .flex()
                              .items_center()
                              .justify_center()
                              .rounded(12)
                              .bg(palette.subtle_fill)
                              .text_color(palette.secondary_text)
                              .child(svg(icon.path()).size(20)))
                   .child(apply_text_role(div().id(part_id(id, "title")).w_full(), TextRole::HEADING)
                              .text_color(palette.text)
                              .child(title))
                   .child(apply_text_role(div().id(part_id(id, "message")).w_full().max_w(320), TextRole::BODY)
                              .text_color(palette.secondary_text)
                              .child(message));
  // Without an action the column ends at the message; no empty wrapper is added, as it would still
  // take up a gap.
  if (!action) return column;
  // The click handler owns its copy of the action's handler, because it can run after this record
  // is gone.
  return std::move(column).child(div().mt(6).child(
      button::Button(ElementId(id.text() + "-action"), action->label)
          .with_variant(button::ButtonVariant::Secondary)
          .with_size(button::ButtonSize::Small)
          .with_on_click([handler = action->handler](ViewContext& ev) { handler(ev); })));
}

}  // namespace ui::components::empty
