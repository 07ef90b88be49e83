/*
 * Keeps a small state per element, the shown flag and the pending timer, and lets pointer events
 * drive it. Entering or moving restarts the rest, the timer sets the flag and notifies, and the
 * next with_tooltip call adds the card. Leaving the element, or the callback handed to the
 * window's overlays, hides it again.
 */
#include "ui/kit/tooltip.h"

#include "ui/kit/binding_text.h"
#include "ui/kit/popover.h"
#include "ui/kit/theme.h"
#include "ui/window.h"

namespace ui::kit {
namespace {

struct TooltipState {
  bool shown = false;
  TimerHandle rest;
};

void hide(const Entity<TooltipState>& state, App& app) {
  state.update(app, [](TooltipState& s, Context<TooltipState>& cx) {
    // Cancelled before the flag is tested, because a rest may be pending while nothing is shown
    // yet. Without this the tooltip would appear after the pointer had left.
    s.rest.cancel();
    if (!s.shown) return;
    s.shown = false;
    cx.notify();
  });
}

// Starts (or restarts) the rest after which the tooltip shows.
void rest(const Entity<TooltipState>& state, App& app) {
  // A weak reference, so that the pending timer does not keep the state alive; if the state is
  // gone, nothing happens.
  const WeakEntity<TooltipState> weak = state.downgrade();
  TimerHandle timer = app.schedule(kTooltipDelay, [weak](App& a) {
    (void)weak.update(a, [](TooltipState& s, Context<TooltipState>& cx) {
      s.shown = true;
      cx.notify();
    });
  });
  state.update(app, [&](TooltipState& s, Context<TooltipState>&) {
    // While the tooltip is shown, moving the pointer does not replace the stored timer.
    if (!s.shown) s.rest = std::move(timer);
  });
}

}  // namespace

Div with_tooltip(const ElementId& id, Div element, TooltipBuilder builder, ViewContext& cx) {
  App& app = cx.app();
  Entity<TooltipState> state =
      cx.use_keyed_state<TooltipState>(part_id(id, "tooltip"), [] { return TooltipState{}; });
  const bool shown = state.read(app).shown;
  // The element's own hover listener keeps hearing the pointer.
  Listener<bool> own_hover = element.input().hover;
  element = std::move(element)
                .relative_position()
                .on_hover([state, own_hover](bool hovered, EventContext& context) {
                  if (own_hover) own_hover(hovered, context);
                  if (hovered) {
                    rest(state, context.app());
                  } else {
                    hide(state, context.app());
                  }
                })
                .on_mouse_move([state](const MouseMoveEvent&, EventContext& context) { rest(state, context.app()); });
  // Registered before the early return, so it also stops a rest that has not finished.
  cx.window().overlays().add_transient([state](App& a) { hide(state, a); });
  if (!shown || !builder) return element;
  const ElementId tooltip_id = part_id(id, "tooltip");
  // The top inset of the element's full height plus the margin puts the box just below: for a
  // borderless element 30 high it starts at 34.
  return std::move(element).child(
      keep_in_window(div().id(tooltip_id).absolute().deferred().top(relative(1)).left(0).mt(4).child(builder(id, cx))));
}

AnyElement plain_tooltip(const ElementId& id, const std::string& label, const Action* action, ViewContext& cx) {
  App& app = cx.app();
  Div row = div()
                .flex_row()
                .gap(8)
                .px(8)
                .py(4)
                .rounded(4)
                .whitespace_nowrap()
                .bg(theme_color(app, ThemeColor::PopoverBackground))
                .border(1)
                .border_color(theme_color(app, ThemeColor::Border))
                .child(
      div().id(part_id(id, "tooltip-label")).text_color(theme_color(app, ThemeColor::Foreground)).child(label));
  // A null action, or one without a binding, leaves the card with its label alone.
  if (const std::optional<std::string> binding = action ? binding_text(app, *action) : std::nullopt) {
    row = std::move(row).child(
        div().id(part_id(id, "tooltip-binding")).text_color(theme_color(app, ThemeColor::MutedForeground)).child(*binding));
  }
  return std::move(row).into_any_element();
}

}  // namespace ui::kit
