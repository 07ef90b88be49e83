#include "ui/kit/popover.h"

#include <algorithm>
#include <cmath>

#include "ui/kit/layers.h"
#include "ui/kit/theme.h"
#include "ui/measuring_canvas.h"
#include "ui/window.h"

namespace ui::kit {

namespace {

// The shift along one axis that keeps a panel placed at `placed`, `length` long, inside a window
// `window` long: back from the far edge, but never past the near one.
float shift_inside(float placed, float length, float window) {
  const float back = std::min(0.0f, window - kPanelWindowEdge - (placed + length));
  return std::max(back, kPanelWindowEdge - placed);
}

}  // namespace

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

Div keep_in_window(Div panel, const ElementId& id, ViewContext& cx) {
  const Entity<Point> shift = cx.use_keyed_state<Point>(part_id(id, "shift"), [] { return Point{}; });
  const Point kept = shift.read(cx.app());
  panel.style().margin.left += kept.x;
  panel.style().margin.top += kept.y;
  // The canvas covers the panel inside its border.
  const Edges<float> border = panel.style().border_width;
  return std::move(panel).child(measuring_canvas([shift, border](Bounds inner, ViewContext& c) {
    const Point kept = shift.read(c.app());
    const Size window = c.window().viewport_size();
    const Bounds outer{{inner.left() - border.left, inner.top() - border.top},
                       {inner.size.width + border.left + border.right, inner.size.height + border.top + border.bottom}};
    const Point wanted{shift_inside(outer.left() - kept.x, outer.size.width, window.width),
                       shift_inside(outer.top() - kept.y, outer.size.height, window.height)};
    if (std::abs(wanted.x - kept.x) <= 0.5f && std::abs(wanted.y - kept.y) <= 0.5f) return;
    shift.update(c.app(), [&](Point& s, Context<Point>&) { s = wanted; });
    c.window().refresh();
  }));
}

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
    if (on_toggle) on_toggle(now_open, context);
  });
  Div root = div().id(id).relative_position();
  if (!is_open) return std::move(root).child(std::move(trigger_box).child(std::move(trigger)));

  const PopoverHandle handle(open);
  Div panel = popover_panel(part_id(id, "panel"), cx).top(relative(1)).left(0).mt(4);
  if (panel_style) panel = panel_style(std::move(panel), cx);
  panel = keep_in_window(std::move(panel).child(content(handle, cx)), part_id(id, "panel"), cx);
  register_open_popover(cx.window(), handle, {&trigger_box.input(), &panel.input()});
  return std::move(root).child(std::move(trigger_box).child(std::move(trigger))).child(std::move(panel));
}

}  // namespace ui::kit
