/*
 * Draws the button from its record plus one flag kept under its id, which outlives the record and
 * says whether the button was pressed since the pointer came over it. A left press sets the flag
 * and the pointer leaving clears it; releasing the button does not. The tooltip therefore stays
 * away after a click until the pointer leaves and returns.
 */
#include "widgets/icon_button.h"

#include "ui/input/dispatch.h"
#include "ui/kit/theme.h"
#include "ui/kit/tooltip.h"

namespace ui::widgets {
namespace {

void set_pressed(const Entity<bool>& pressed, bool on, App& app) {
  pressed.update(app, [on](bool& flag, Context<bool>& cx) {
    // Leaving without a press is the common case; returning early spares a redraw for it.
    if (flag == on) return;
    flag = on;
    cx.notify();
  });
}

}  // namespace

Div IconButton::render(ViewContext& cx) const {
  App& app = cx.app();
  const Entity<bool> pressed = cx.use_flag_state(id);
  const bool is_pressed = pressed.read(app);
  const Hsla foreground = kit::theme_color(app, kit::ThemeColor::Foreground);
  const Hsla muted = kit::theme_color(app, kit::ThemeColor::MutedForeground);
  // Disabled wins over selected for the icon's colour, though a button that is both still gets the
  // selected background below.
  const Hsla color = disabled ? muted.opacity(0.45f) : selected ? foreground : muted;

  Div button = div().id(id).flex_shrink_0().size(28).flex().items_center().justify_center().rounded(6).text_color(color);
  if (selected) button = std::move(button).bg(foreground.opacity(0.12f));
  if (!disabled) {
    button = std::move(button)
                 .cursor(CursorStyle::PointingHand)
                 .hover([c = foreground.opacity(0.07f)](StyleRefinement s) { return std::move(s).bg(c); })
                 .active([c = foreground.opacity(0.12f)](StyleRefinement s) { return std::move(s).bg(c); });
  }
  // These handlers are attached to a disabled button too, so pressing it also puts its tooltip
  // away.
  button = std::move(button)
               .on_mouse_down([pressed](const MouseDownEvent& event, EventContext& ev) {
                 if (event.button != MouseButton::Left) return;
                 ev.prevent_default();
                 set_pressed(pressed, true, ev.app());
               })
               .on_hover([pressed](bool hovered, EventContext& ev) {
                 if (!hovered) set_pressed(pressed, false, ev.app());
               })
               .child(svg(icon).size(16));

  if (!is_pressed) {
    // A label takes precedence over `tip` when both are set. The action pointer passed on is null
    // for a button without an action.
    if (label) {
      button = kit::with_tooltip(id, std::move(button),
                                 [label = *label, action = action](const ElementId& owner, ViewContext& c) {
                                   return kit::plain_tooltip(owner, label, action.get(), c);
                                 },
                                 cx);
    } else if (tip) {
      button = kit::with_tooltip(id, std::move(button), components::tooltip::Tip::tooltip(*tip), cx);
    }
  }
  if (!disabled) {
    button = std::move(button).on_click([on_click = on_click, action = action](const ClickEvent& event, EventContext& ev) {
      // With both set, only `on_click` runs and the action serves just the tooltip; with neither,
      // a click does nothing.
      if (on_click) {
        on_click(event, ev);
      } else if (action) {
        dispatch_action(ev.window(), ev.app(), *action);
      }
    });
  }
  return button;
}

}  // namespace ui::widgets
