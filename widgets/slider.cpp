/*
 * Draws the control from the values it is given and turns presses, drags, keys, typed text and
 * accessibility requests into calls of `on_change`. Requests pass through `settled_change`, which
 * drops those that would change nothing. Two entities keyed by the slider's id outlive a draw: one
 * tells whether the value field is open and a drag is on, the other holds the measured track
 * bounds for the pointer handlers. Render first closes a field that lost the focus, then picks
 * what to draw; the listeners it attaches hold copies of that draw's values.
 */
#include "widgets/slider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "texts/lookup.h"
#include "ui/input/dispatch.h"
#include "ui/input/window_listeners.h"
#include "ui/kit/tooltip.h"
#include "ui/measuring_canvas.h"
#include "widgets/appearance.h"
#include "widgets/focus_ring.h"
#include "widgets/slider_value.h"
#include "widgets/text_role.h"

namespace ui::components::slider {
namespace {

// An absolute tolerance, not scaled to the range. It decides both whether a request counts as a
// change and whether the reset button appears.
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

using TrackBounds = std::optional<Bounds>;

// Every change the slider makes goes through one of these, made anew each time it draws.
struct ValueSetter {
  ChangeFn on_change;
  double min = 0;
  double max = 0;
  double step = 0;
  // The value as last drawn. It does not follow the changes reported through this setter; a new
  // setter is made once the caller draws again.
  double value = 0;

  // Callers may pass requests off the grid or outside the range, as the arrow keys do; snapping
  // and clamping happen here and not in the handlers.
  void operator()(double requested, ViewContext& cx) const {
    if (!on_change) return;
    if (const std::optional<double> v = settled_change(requested, value, min, max, step)) on_change(*v, cx);
  }
  // The value at the pointer's x over the track.
  void at_pointer(float x, const TrackBounds& track, ViewContext& cx) const {
    // Until the track has been measured there is nothing to relate the pointer to, so the request
    // is dropped.
    if (!track) return;
    // The floor of 1 on the width avoids dividing by zero on a collapsed track. For a track from x
    // = 100, 200 wide, a pointer at 150 gives 0.25, which is 2.5 on a range of 0 to 10; pointers
    // beyond the ends give the ends.
    const double share = std::clamp((x - track->origin.x) / std::max(track->size.width, 1.0f), 0.0f, 1.0f);
    (*this)(min + (max - min) * share, cx);
  }
};

// Undoes `invisible()` on the reset button while its group is hovered.
StyleRefinement shown(StyleRefinement s) {
  s.style().visible = true;
  return s;
}

std::optional<Background> rail_background(SliderTrack track, const UiPalette& palette) {
  switch (track) {
    case SliderTrack::BlueToAmber:
      return Background{Background::Kind::Gradient, {}, {90, {hsla(0.58f, 0.75f, 0.55f, 1), 0}, {hsla(0.14f, 0.90f, 0.55f, 1), 1}}};
    case SliderTrack::GreenToMagenta:
      return Background{Background::Kind::Gradient, {}, {90, {hsla(0.33f, 0.65f, 0.45f, 1), 0}, {hsla(0.86f, 0.70f, 0.55f, 1), 1}}};
    case SliderTrack::Plain: return Background{Background::Kind::Solid, palette.subtle_fill, {}};
  }
  // Reached only by a value outside the enum; the rail then gets no background.
  return std::nullopt;
}

// For the event handlers: changes the kept state and notifies in one step. Render closes the field
// without this, since it reads the state again further down in the same pass.
void update_state(const Entity<State>& state, App& app, const std::function<void(State&)>& change) {
  state.update(app, [&](State& s, Context<State>& cx) {
    change(s);
    cx.notify();
  });
}

std::string value_text(const Slider& s) {
  std::string text = format_value(s.value, s.decimals);
  if (s.unit) text += " " + *s.unit;
  return text;
}

}  // namespace

std::optional<double> settled_change(double requested, double value, double min, double max, double step) {
  double v = requested;
  // Counts steps from `min`, not from zero: with min 1 and step 2 a request of 3.8 becomes
  // round(1.4) * 2 + 1 = 3. A step of 0 must skip this, as it would divide by zero.
  if (step > 0) v = std::round((v - min) / step) * step + min;
  // Clamping after snapping keeps the ends reachable when the range is no whole number of steps:
  // from 0 to 10 by 4, a request of 10 snaps to 12 and comes back to 10, while 9 settles on 8.
  v = std::min(std::max(v, min), max);
  // Written as a negated "greater than" so that a NaN request, which passes through the clamp
  // unchanged, also counts as no change and does not reach the caller.
  if (!(std::abs(v - value) > kEpsilon)) return std::nullopt;
  return v;
}

// An empty range is answered before the division, which would otherwise be 0 / 0 at `min`. From
// -24 to 12, an x of -6 lies at 18 / 36 = 0.5.
float track_fraction(double x, double min, double max) {
  if (max <= min) return 0;
  return static_cast<float>(std::clamp((x - min) / (max - min), 0.0, 1.0));
}

Div Slider::render(ViewContext& cx) const {
  App& app = cx.app();
  const UiPalette& palette = theme_colors(app);
  const l10n::WidgetTexts& texts = l10n::texts<l10n::WidgetTexts>();
  const std::string key = id.text();
  const FocusHandle focus = cx.use_focus_handle(id);
  // What must outlive this render is looked up by names made from `id`, so the id has to stay the
  // same from frame to frame.
  const Entity<State> state = cx.use_keyed_state<State>(ElementId(key + "-state"), [] { return State{}; });
  const Entity<TrackBounds> track_bounds = cx.use_keyed_state<TrackBounds>(ElementId(key + "-track"), [] { return TrackBounds{}; });
  const ValueSetter set{on_change, min, max, step, value};
  const std::string shown_value = value_text(*this);

  // A field that lost the focus commits what it holds; the caller hears of it after the frame.
  if (const std::optional<Entity<kit::TextInputState>> editing = state.read(app).editing) {
    const kit::TextInputState& input = editing->read(app);
    if (cx.window().input().focused != input.focus()) {
      // Text that cannot be read, or that settles on the present value, leaves no change to
      // report; the field closes all the same.
      const std::optional<double> typed = parse_value_text(input.text(), unit, value);
      const std::optional<double> change = typed ? settled_change(*typed, value, min, max, step) : std::nullopt;
      if (change && on_change) {
        // Holds copies and the window's handle instead of references, because it runs after this
        // render has returned; the window is looked up again as it may be gone by then.
        app.defer([window = cx.window().handle(), on_change = on_change, v = *change](App& a) {
          if (Window* w = a.find_window(window.id)) {
            ViewContext later(*w, a);
            on_change(v, later);
          }
        });
      }
      state.update(app, [](State& s, Context<State>&) { s.editing.reset(); });
    }
  }
  // Read after the step above, so that a field just closed is already drawn as the plain value box
  // in this frame.
  const State now = state.read(app);
  const std::string group = "slider-" + key;

  Div header = div().flex_row().items_center().gap(6);
  Div label_box = apply_text_role(div().id("label").flex_1().min_w(0), TextRole::BODY).text_color(palette.text).child(label);
  if (tip) label_box = kit::with_tooltip(part_id(group, "label"), std::move(label_box), tooltip::Tip::tooltip(*tip), cx);
  header = std::move(header).child(std::move(label_box));

  if (std::abs(value - default_value) > kEpsilon) {
    const std::string reset(texts.reset);
    // Hidden until the pointer is over the outermost box, which carries the same group name;
    // renaming one without the other would leave the button invisible.
    Div button = div()
                     .id("reset")
                     .role(AccessibleRole::Button)
                     .accessible_name(reset)
                     .size(22)
                     .flex()
                     .items_center()
                     .justify_center()
                     .rounded(4)
                     .text_color(palette.tertiary_text)
                     .invisible()
                     .group_hover(group, shown)
                     .cursor(CursorStyle::PointingHand)
                     .hover([bg = palette.hover_background, text = palette.text](StyleRefinement s) {
                       return std::move(s).bg(bg).text_color(text);
                     })
                     .child(svg("icons/rotate-ccw.svg").size(14))
                     .on_click([set, target = default_value](const ClickEvent&, EventContext& ev) { set(target, ev); });
    header = std::move(header).child(
        kit::with_tooltip(part_id(group, "reset"), std::move(button), tooltip::Tip::tooltip({reset, std::nullopt, std::nullopt, std::nullopt}), cx));
  }

  const std::string hint(texts.number_hint);
  if (now.editing) {
    const Entity<kit::TextInputState> editing = *now.editing;
    // Enter and Escape are caught in the capture phase, before the input inside sees them; other
    // keys go on to it.
    header = std::move(header).child(
        apply_text_role(div().id(part_id(group, "value-field")).w(64).h(24).px(6).rounded(4).border(1), TextRole::CAPTION)
            .border_color(palette.primary)
            .bg(palette.popover_background)
            .flex_row()
            .items_center()
            .capture_key_down([state, editing, set, unit = unit, value = value](const KeyDownEvent& event, EventContext& ev) {
              const std::string& k = event.keystroke.key;
              if (k != "enter" && k != "escape") return;
              ev.stop_propagation();
              if (k == "enter") {
                // `value` is what percentages and entries starting with "*" or "/" refer to.
                // Unreadable text sets nothing, and the field still closes below.
                if (const std::optional<double> typed = parse_value_text(editing.read(ev.app()).text(), unit, value)) set(*typed, ev);
              }
              // Clearing `editing` here also keeps the lost-focus step of the next render from
              // committing the text, which is how Escape discards it.
              update_state(state, ev.app(), [](State& s) { s.editing.reset(); });
            })
            .child(kit::text_input(part_id(group, "value-input"), editing, cx).h(22).px(0).border(0).w_full()));
  } else {
    Div box = apply_text_role(div()
                                  .id("value")
                                  .role(AccessibleRole::Button)
                                  .accessible_name(hint + ": " + shown_value)
                                  .min_w(42)
                                  .h(22)
                                  .px(6)
                                  .flex_row()
                                  .items_center()
                                  .justify_end()
                                  .rounded(4),
                              TextRole::CAPTION)
                  .text_color(palette.secondary_text)
                  .cursor(CursorStyle::PointingHand)
                  .hover([bg = palette.subtle_fill, text = palette.text](StyleRefinement s) {
                    return std::move(s).bg(bg).text_color(text);
                  })
                  .child(div().font_family("Menlo").child(shown_value))
                  .on_click([state, value = value, decimals = decimals](const ClickEvent&, EventContext& ev) {
                    App& a = ev.app();
                    // A new input for every opening, so no text from an earlier edit remains; the
                    // kept state holds it until the field closes.
                    const Entity<kit::TextInputState> input = a.new_entity<kit::TextInputState>(FocusHandle::make(true));
                    // Filled without the unit, so the user edits the bare number.
                    input.update(a, [&](kit::TextInputState& s, Context<kit::TextInputState>&) { s.set_text(format_value(value, decimals), ev); });
                    // The focus must be on the input before the next render, which would otherwise
                    // take the new field for one that lost it and close it at once.
                    ev.focus(input.read(a).focus());
                    update_state(state, a, [&](State& s) { s.editing = input; });
                  });
    header = std::move(header).child(
        kit::with_tooltip(part_id(group, "value"), std::move(box), tooltip::Tip::tooltip({hint, std::nullopt, std::nullopt, std::nullopt}), cx));
  }

  const float at = track_fraction(value, min, max);
  // Strictly inside: a default at either end gets no tick, and the fill then starts at the left
  // edge.
  const bool default_inside = min < default_value && default_value < max;
  const float at_default = track_fraction(default_value, min, max);

  // This 18 px box, not the thin rail, takes the presses, keys and focus. Its parts are placed
  // absolutely around one centre line at 9: rail 7 + 4 / 2, tick 4 + 10 / 2, thumb 1 + 16 / 2.
  // Moving one means moving all.
  Div track_box = div()
                      .id("track")
                      .role(AccessibleRole::Slider)
                      .accessible_name(label)
                      .accessible_value_text(shown_value)
                      .accessible_value({value, min, max, step})
                      .on_accessible_value([set](const double& v, EventContext& ev) { set(v, ev); })
                      .track_focus(focus)
                      .relative_position()
                      .w_full()
                      .h(18)
                      .rounded(4)
                      .cursor(CursorStyle::PointingHand);
  if (cx.is_focused(focus) && focus_visible(cx.window())) track_box = std::move(track_box).shadow(focus_ring(palette));

  track_box = std::move(track_box)
                  .on_mouse_down([set, focus, state, track_bounds, target = default_value](const MouseDownEvent& event, EventContext& ev) {
                    if (event.button != MouseButton::Left) return;
                    ev.prevent_default();
                    ev.focus(focus);
                    // The first press of a double click has already moved the value; the second
                    // sends it to the default and returns before a drag can start.
                    if (event.click_count >= 2) {
                      set(target, ev);
                      return;
                    }
                    set.at_pointer(event.position.x, track_bounds.read(ev.app()), ev);
                    update_state(state, ev.app(), [](State& s) { s.dragging = true; });
                  })
                  .on_key_down([set, value = value, min = min, max = max, step = step](const KeyDownEvent& event, EventContext& ev) {
                    const std::string& k = event.keystroke.key;
                    // Shift makes it ten steps: from 3 with a step of 0.5, Shift with "right"
                    // requests 8.
                    const double d = event.keystroke.modifiers.shift ? 10 * step : step;
                    std::optional<double> requested;
                    if (k == "left" || k == "down") requested = value - d;
                    if (k == "right" || k == "up") requested = value + d;
                    if (k == "home") requested = min;
                    if (k == "end") requested = max;
                    if (!requested) return;
                    // The slider's own keys are stopped even at an end of the range, where no
                    // change follows.
                    ev.stop_propagation();
                    set(*requested, ev);
                  });

  Div rail = div().id(part_id(group, "rail")).absolute().left(0).right(0).top(7).h(4).rounded(4);
  if (const std::optional<Background> bg = rail_background(track, palette)) rail.style().background = *bg;
  track_box = std::move(track_box)
                  .child(measuring_canvas([track_bounds](Bounds bounds, ViewContext& c) {
                    track_bounds.update(c.app(), [&](TrackBounds& b, Context<TrackBounds>&) { b = bounds; });
                  }))
                  .child(std::move(rail));
  if (default_inside) {
    track_box = std::move(track_box).child(
        div().id(part_id(group, "tick")).absolute().left(relative(at_default)).top(4).w(1).h(10).bg(palette.strong_border));
  }
  if (track == SliderTrack::Plain) {
    // The fill runs between the default and the value, whichever is lower first. From -10 to 10
    // with default 0, a value of 5 fills 0.5 to 0.75 and -5 fills 0.25 to 0.5.
    const float from = default_inside ? std::min(at_default, at) : 0;
    const float to = default_inside ? std::max(at_default, at) : at;
    track_box = std::move(track_box).child(div()
                                               .id(part_id(group, "fill"))
                                               .absolute()
                                               .top(7)
                                               .h(4)
                                               .rounded(4)
                                               .left(relative(from))
                                               .w(relative(to - from))
                                               .bg(palette.secondary_text));
  }
  // The left margin of minus half the thumb's size puts its centre on the value, so at the ends
  // half of it overhangs the track.
  track_box = std::move(track_box).child(div()
                                             .id(part_id(group, "thumb"))
                                             .absolute()
                                             .left(relative(at))
                                             .ml(-8)
                                             .top(1)
                                             .size(16)
                                             .rounded(9999)
                                             .bg(palette.thumb)
                                             .shadow({{palette.thumb_ring, {0, 0}, 0, 1}, {palette.thumb_shadow, {0, 1}, 3, 0}}));
  // During a drag an empty canvas registers window-wide listeners from its paint callback, so the
  // drag goes on when the pointer leaves the track. They come from the current draw and so carry
  // its setter.
  if (now.dragging) {
    track_box = std::move(track_box).child(canvas([](Bounds, ViewContext&) {},
                                                  [set, state, track_bounds](Bounds, Painter&, ViewContext& c) {
                                                    on_window_mouse_move(c.window(), [set, track_bounds](const MouseMoveEvent& event, EventContext& ev) {
                                                      // A move without the left button held changes
                                                      // nothing, even if `dragging` is still set.
                                                      if (event.pressed != MouseButton::Left) return;
                                                      set.at_pointer(event.position.x, track_bounds.read(ev.app()), ev);
                                                    });
                                                    on_window_mouse_up(c.window(), [state](const MouseUpEvent& event, EventContext& ev) {
                                                      if (event.button != MouseButton::Left) return;
                                                      update_state(state, ev.app(), [](State& s) { s.dragging = false; });
                                                    });
                                                  })
                                               .absolute()
                                               .top(0)
                                               .left(0)
                                               .size_full());
  }

  return div().id(group).group(group).w_full().flex_col().gap(2).child(std::move(header)).child(std::move(track_box));
}

}  // namespace ui::components::slider
