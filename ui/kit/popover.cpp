/*
 * Draws a trigger and, while a keyed flag is set, a panel placed from the same root. A click on
 * the trigger flips the flag, and a handle on that flag lets the content close the popover. An
 * open popover registers with the window's layers each time it is built.
 */
#include "ui/kit/popover.h"

#include "ui/kit/layers.h"
#include "ui/kit/theme.h"
#include "ui/window.h"

namespace ui::kit {

void PopoverHandle::close(App& app) const {
  open_.update(app, [](bool& open, Context<bool>& cx) {
    if (!open) return;
    open = false;
    cx.notify();
  });
}

Div popover_panel(const ElementId& id, ViewContext& cx) {
  App& app = cx.app();
  return div()
      .id(id)
      .absolute()
      .deferred()
      .p(4)
      .rounded(6)
      .bg(theme_color(app, ThemeColor::PopoverBackground))
      .text_color(theme_color(app, ThemeColor::Foreground))
      .border(1)
      .border_color(theme_color(app, ThemeColor::Border))
      .occlude();
}

Div keep_in_window(Div panel) { return std::move(panel).keep_inside_window(kPanelWindowEdge); }

Div popover(const ElementId& id, AnyElement trigger, PopoverContent content, ViewContext& cx,
            PopoverToggled on_toggle, PopoverPanelStyle panel_style) {
  Entity<bool> open = cx.use_flag_state(part_id(id, "open"));
  const bool is_open = open.read(cx.app());
  Div trigger_box = div().id(part_id(id, "trigger")).on_click([open, on_toggle](const ClickEvent&, EventContext& context) {
    const bool now_open = open.update(context.app(), [](bool& value, Context<bool>& cx) {
      value = !value;
      cx.notify();
      return value;
    });
    // Called after the flip, so the callback can prepare what the content will read.
    if (on_toggle) on_toggle(now_open, context);
  });
  Div root = div().id(id).relative_position();
  if (!is_open) return std::move(root).child(std::move(trigger_box).child(std::move(trigger)));

  const PopoverHandle handle(open);
  Div panel = popover_panel(part_id(id, "panel"), cx).top(relative(1)).left(0).mt(4);
  // Runs after the default placement, so a style can override it, as submenus do to open sideways.
  if (panel_style) panel = panel_style(std::move(panel), cx);
  panel = keep_in_window(std::move(panel).child(content(handle, cx)));
  // The trigger counts as the popover's own: otherwise a press on it would close the popover and
  // the click that follows would open it again.
  register_open_popover(cx.window(), handle, {&trigger_box.input(), &panel.input()});
  return std::move(root).child(std::move(trigger_box).child(std::move(trigger))).child(std::move(panel));
}

}  // namespace ui::kit
