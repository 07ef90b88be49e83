/*
 * Shows one notice at a time, held in an application-wide state that `show_toast` fills,
 * `render_toast` draws and `dismiss_toast` empties. Showing and dismissing both refresh the
 * windows, and a plain notice also gets a timer that dismisses it. A second shared state keeps,
 * per window, the bounds of a bar near the bottom edge; `set_toast_floor` reports them and the
 * next drawing of a notice uses them up to sit above the bar.
 */
#include "widgets/toast.h"

#include "texts/lookup.h"
#include "ui/input/dispatch.h"
#include "ui/kit/animation.h"
#include "ui/kit/tooltip.h"
#include "ui/window.h"
#include "widgets/appearance.h"
#include "widgets/card_shadow.h"
#include "widgets/focus_ring.h"
#include "widgets/key_activation.h"
#include "widgets/motion.h"
#include "widgets/text_role.h"
#include "widgets/tooltip.h"

namespace ui {
namespace {

constexpr float kFloorGap = 12;
// The distance used without a bar, and the least distance with one.
constexpr float kLowestPlace = 20;

// Creates the state on first use. The drawing and dismissing code checks for it instead, so
// neither creates it.
ToastState& toast_state(App& app) {
  if (!app.has_global<ToastState>()) app.set_global(ToastState{});
  return app.global<ToastState>();
}

// How far above the window's bottom edge the notice sits.
float distance_from_bottom(ViewContext& cx) {
  App& app = cx.app();
  if (!app.has_global<ToastFloor>()) return kLowestPlace;
  auto& pending = app.global<ToastFloor>().pending;
  const auto entry = pending.find(cx.window().id());
  if (entry == pending.end()) return kLowestPlace;
  const Bounds bar = entry->second;
  // A report serves one drawing, so a bar that stops reporting no longer lifts the notice.
  pending.erase(entry);
  const float height = cx.window().viewport_size().height;
  // A bar that starts in the upper half is no floor. In a window 700 px high, one at y 620 lifts
  // the notice to 700 - 620 + 12 = 92, while one at y 300 leaves it at 20.
  if (!(bar.origin.y > height / 2)) return kLowestPlace;
  const float lifted = height - bar.origin.y + kFloorGap;
  // A bar right at the edge gives too little: at y 695 the sum is 17, so 20 is used.
  return lifted > kLowestPlace ? lifted : kLowestPlace;
}

// What both buttons share: a focusable, rounded, hoverable box that acts on a click and on
// Enter or Space.
Div notice_button(const ElementId& id, std::string name, const ActivateFn& activate, const UiPalette& palette,
                  ViewContext& cx) {
  const FocusHandle focus = cx.use_focus_handle(id);
  Div button = div()
                   .id(id)
                   .role(AccessibleRole::Button)
                   .accessible_name(std::move(name))
                   .track_focus(focus)
                   .h(28)
                   .flex_shrink_0()
                   .flex_row()
                   .items_center()
                   .rounded(6)
                   .cursor(CursorStyle::PointingHand)
                   .hover([c = palette.toast_button_hover_background](StyleRefinement s) { return std::move(s).bg(c); })
                   .on_click([activate](const ClickEvent&, EventContext& ev) { activate(ev); })
                   .on_key_down(activate_on_key(activate));
  if (cx.is_focused(focus) && focus_visible(cx.window())) button = std::move(button).shadow(focus_ring(palette));
  return button;
}

Div action_button(const ToastAction& action, const UiPalette& palette, ViewContext& cx) {
  // The handler is copied because dismissing destroys the stored toast and its action with it.
  // Dismissing comes first, so that a notice shown by the handler stays up. An empty handler
  // leaves a button that just dismisses.
  const ActivateFn activate = [handler = action.handler](ViewContext& ev) {
    dismiss_toast(ev.app());
    if (handler) handler(ev);
  };
  return apply_text_role(notice_button("toast-action", action.label, activate, palette, cx), TextRole::LABEL)
      .px(10)
      .whitespace_nowrap()
      .text_color(palette.toast_text)
      .bg(palette.toast_button_background)
      .child(action.label);
}

Div close_button(const UiPalette& palette, ViewContext& cx) {
  // The button shows just an icon, so this text is its accessible name.
  const std::string dismiss(l10n::texts<l10n::WidgetTexts>().dismiss);
  const ActivateFn activate = [](ViewContext& ev) { dismiss_toast(ev.app()); };
  Div button = notice_button("toast-close", dismiss, activate, palette, cx)
                   .w(28)
                   .justify_center()
                   .child(svg("icons/x.svg").size(14));
  return kit::with_tooltip("toast-close", std::move(button),
                           [](const ElementId& owner, ViewContext& c) {
                             // Looks the text up again when the tip is built instead of keeping
                             // the string from the drawing.
                             return components::tooltip::Tip::build(
                                 {std::string(l10n::texts<l10n::WidgetTexts>().dismiss), {}, {}, {}}, c, owner);
                           },
                           cx);
}

// Lays out icon, message, action and close button in one row. The icon and buttons refuse to
// shrink, so a long message gives way and wraps once the card reaches 560 px.
Div notice_card(const Toast& toast, const UiPalette& palette, ViewContext& cx) {
  Div card = apply_text_role(div()
                                 .id("toast-card")
                                 .occlude()
                                 .max_w(560)
                                 .min_w(0)
                                 .flex_row()
                                 .items_center()
                                 .gap(12)
                                 .pl(toast.is_error ? 12 : 14)
                                 .pr(8)
                                 .py(8)
                                 .rounded(12)
                                 .bg(palette.toast_background)
                                 .text_color(palette.toast_text)
                                 .shadow(floating_card_shadows(palette.is_dark)),
                             TextRole::BODY);
  if (toast.is_error) {
    card = std::move(card).border(1).border_color(palette.toast_danger).child(
        div().id("toast-icon").flex_shrink_0().text_color(palette.toast_danger).child(svg("icons/circle-alert.svg").size(16)));
  }
  // Grows and shrinks from the text's own width, so that a short message gives a narrow card
  // and a long one fills the card and wraps inside it.
  card = std::move(card).child(
      div().id("toast-message").flex_grow(1).flex_shrink(1).min_w(0).py(4).child(toast.message));
  if (toast.action) card = std::move(card).child(action_button(*toast.action, palette, cx));
  return std::move(card).child(close_button(palette, cx));
}

}  // namespace

void show_toast(Toast toast, App& app) {
  ToastState& state = toast_state(app);
  const std::uint64_t id = ++state.next_id;
  // Read before the toast is moved into the state. Errors get no timer and stay until dismissed or
  // replaced.
  const bool timed = !toast.is_error;
  state.current = std::move(toast);
  app.refresh_windows();
  if (!timed) return;
  app.schedule(kToastLifetime, [id](App& a) {
        // Each notice takes a new number, so a timer acts just on its own. If notice 2 replaces
        // notice 1, the timer of 1 compares 1 with 2 and does nothing. This also protects an error
        // that replaced a timed notice.
        if (a.has_global<ToastState>() && a.global<ToastState>().next_id == id) dismiss_toast(a);
      })
      .detach();
}

void dismiss_toast(App& app) {
  // Nothing to dismiss means no redraw, which covers a timer that fires after the user closed the
  // notice.
  if (!app.has_global<ToastState>() || !app.global<ToastState>().current) return;
  app.global<ToastState>().current.reset();
  app.refresh_windows();
}

std::optional<AnyElement> render_toast(ViewContext& cx) {
  App& app = cx.app();
  if (!app.has_global<ToastState>()) return std::nullopt;
  const ToastState& state = app.global<ToastState>();
  if (!state.current) return std::nullopt;
  const float bottom = distance_from_bottom(cx);
  const UiPalette& palette = theme_colors(app);
  const bool reduce = kit::reduce_motion(app);
  // With reduced motion the entrance is at its end at once.
  const kit::Animation entrance{reduce ? Duration::zero() : std::chrono::milliseconds(160), motion_easing};
  // The number in the id makes a replacing notice a new animated element with its own entrance,
  // while redraws of the same notice keep their id.
  AnyElement card = kit::with_animation(ElementId("toast", static_cast<std::int64_t>(state.next_id)),
                                        notice_card(*state.current, palette, cx), entrance,
                                        [reduce](Div card, float progress) {
                                          card = std::move(card).opacity(progress);
                                          // The top margin shrinks from 12 px to 0, with 6 left at
                                          // half progress; reduced motion leaves it out.
                                          if (!reduce) card = std::move(card).mt(12 * (1 - progress));
                                          return card;
                                        },
                                        cx);
  // Spans the window's width to centre the card, and its padding keeps 16 px free on both sides.
  return div()
      .id("toast-overlay")
      .absolute()
      .left(0)
      .right(0)
      .bottom(bottom)
      .px(16)
      .flex_row()
      .justify_center()
      .child(std::move(card))
      .into_any_element();
}

// Stores the bounds for the next drawing and compares them with the last report, which stays after
// the pending one is used up.
void set_toast_floor(Bounds bounds, ViewContext& cx) {
  App& app = cx.app();
  if (!app.has_global<ToastFloor>()) app.set_global(ToastFloor{});
  ToastFloor& floor = app.global<ToastFloor>();
  const WindowId window = cx.window().id();
  floor.pending[window] = bounds;
  const auto last = floor.last.find(window);
  // Decided before `last` is overwritten, or no move would ever be seen. A window's first report
  // counts as a move.
  const bool moved = last == floor.last.end() || last->second != bounds;
  floor.last[window] = bounds;
  // Asks for a frame just on a change; a refresh on each report would keep a window that reports
  // while drawing busy without end.
  if (moved) cx.window().refresh();
}

}  // namespace ui
