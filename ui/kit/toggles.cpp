/*
 * Builds both controls on one clickable base, toggle, which carries the id, role, checked state
 * and click handling, while each control adds its own look. No state is kept here, so a control
 * changes when its view is built again with the new value.
 */
#include "ui/kit/toggles.h"

#include "ui/kit/theme.h"

namespace ui::kit {
namespace {

// The click reports the opposite of the value it was drawn with: two clicks on a control drawn
// unchecked, before a rebuild, both report true. An empty handler is allowed.
Div toggle(const ElementId& id, AccessibleRole role, bool checked, ToggleHandler on_change) {
  return div()
      .id(id)
      .role(role)
      .accessible_checked(checked)
      .cursor(CursorStyle::PointingHand)
      .on_click([checked, on_change = std::move(on_change)](const ClickEvent&, EventContext& context) {
        if (on_change) on_change(!checked, context);
      });
}

}  // namespace

// Inside the padding of 2 the track is 28 by 14, so the 14 wide thumb moves 14 between its ends.
Div switch_control(const ElementId& id, bool checked, ToggleHandler on_change, ViewContext& cx) {
  App& app = cx.app();
  return toggle(id, AccessibleRole::Switch, checked, std::move(on_change))
      .bg(theme_color(app, checked ? ThemeColor::PrimaryBackground : ThemeColor::InputBorder))
      .w(32)
      .h(18)
      .p(2)
      .rounded(9999)
      .flex_row()
      .when(checked, [](Div d) { return std::move(d).justify_end(); })
      .child(div().id(part_id(id, "thumb")).size(14).rounded(9999).bg(theme_color(app, ThemeColor::Background)));
}

Div checkbox(const ElementId& id, bool checked, ToggleHandler on_change, ViewContext& cx) {
  App& app = cx.app();
  return toggle(id, AccessibleRole::Checkbox, checked, std::move(on_change))
      .border_color(theme_color(app, checked ? ThemeColor::PrimaryBackground : ThemeColor::InputBorder))
      .bg(checked ? theme_color(app, ThemeColor::PrimaryBackground) : transparent_black())
      .size(16)
      .border(1)
      .rounded(4)
      .items_center()
      .justify_center()
      .when(checked, [&app, &id](Div d) {
        return std::move(d).child(
            div().id(part_id(id, "check")).size(8).rounded(2).bg(theme_color(app, ThemeColor::PrimaryForeground)));
      });
}

}  // namespace ui::kit
