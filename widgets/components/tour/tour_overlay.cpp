/*
 * Builds one tour step as a full-viewport layer from the target bounds of the previous frame. The
 * same bounds place the dimming, the ring and the card, so these agree with each other even while
 * the target moves; the tracker then compares them with the bounds recorded in this frame and asks
 * for another frame if they differ. Buttons and keys change nothing here: they go through
 * `with_tour` to the tour, which is held weakly. The handlers copy what they need out of the
 * input, since they run after the call that built them.
 */
#include "widgets/components/tour/tour_overlay.h"

#include <chrono>
#include <string>
#include <utility>

#include "base/fill_placeholders.h"
#include "texts/lookup.h"
#include "ui/kit/animation.h"
#include "ui/window.h"
#include "widgets/appearance.h"
#include "widgets/button.h"
#include "widgets/card_shadow.h"
#include "widgets/components/tour/tour_anchors.h"
#include "widgets/components/tour/tour_placement.h"
#include "widgets/motion.h"
#include "widgets/text_role.h"

namespace ui::components::tour {
namespace {

using button::Button;
using button::ButtonVariant;
using namespace std::chrono_literals;

constexpr float kCardPadding = 16;
constexpr float kCardRadius = 12;
constexpr float kRingWidth = 2;
constexpr float kRingRadius = 12;
constexpr float kEntranceRise = 8;

// Runs `fn` on the tour inside an update of it; a tour that has gone takes nothing.
template <typename Fn>
void with_tour(const WeakEntity<Tour>& tour, ViewContext& cx, Fn&& fn) {
  // The result of the update is dropped on purpose: when the tour is gone, a late click or key
  // simply has no effect. A caller that needs an answer has to capture a variable and give it a
  // default first.
  static_cast<void>(tour.update(cx.app(), [&](Tour& t, Context<Tour>& c) { fn(t, cx.window(), c); }));
}

Div positioned(const ElementId& id, Bounds box) {
  return div().id(id).absolute().left(box.origin.x).top(box.origin.y).w(box.size.width).h(box.size.height);
}

// Redraws the tour when the target's bounds of this frame are not the ones it was placed by.
AnyElement tracker(std::string target, Bounds placed_by) {
  return canvas([target = std::move(target), placed_by](Bounds, ViewContext& cx) {
           // A missing entry is an empty optional, which is unequal to any bounds, so a target
           // that is no longer drawn also causes a redraw. The target must have recorded itself in
           // this frame before this runs; otherwise its entry is still taken out and each frame
           // would ask for another.
           if (TourAnchors::bounds_of(target, cx.window().id(), cx.app()) != placed_by) cx.refresh();
         },
                [](Bounds, Painter&, ViewContext&) {})
      .absolute()
      .size(0)
      .into_any_element();
}

Div button_row(const OverlayInput& input) {
  const l10n::WidgetTexts& texts = l10n::texts<l10n::WidgetTexts>();
  // The index counts from zero: with 3 steps, index 2 is the last. Adding to the index, rather
  // than subtracting from the total, avoids unsigned wrap-around when the total is 0.
  const bool last = input.index + 1 == input.total;
  // Back and Next sit at the row's right end, in what Skip leaves. Where the three do not fit on
  // one line (the longer languages), the two move to a line of their own, so that every label
  // stays whole.
  Div steps = div().flex_row().flex_grow(1).justify_end().items_center().gap(8);
  // The first step has nothing before it, so Back is left out there rather than shown disabled.
  if (input.index > 0) {
    steps = std::move(steps).child(Button("tour-back", std::string(texts.back))
                                       .with_variant(ButtonVariant::Ghost)
                                       .with_on_click([tour = input.tour](ViewContext& cx) {
                                         with_tour(tour, cx, [](Tour& t, Window&, Context<Tour>& c) { t.back(c); });
                                       }));
  }
  // Only the label changes on the last step. The handler calls `next` there too, so ending the
  // tour from this button is left to `Tour::next`, while Skip calls `finish` directly with its own
  // outcome.
  steps = std::move(steps).child(Button("tour-next", std::string(last ? texts.done : texts.next))
                                     .with_on_click([tour = input.tour](ViewContext& cx) {
                                       with_tour(tour, cx, [](Tour& t, Window& w, Context<Tour>& c) { t.next(w, c); });
                                     }));
  return div()
      .flex_row()
      .flex_wrap()
      .items_center()
      .gap(8)
      .mt(14)
      .child(Button("tour-skip", std::string(texts.skip_tour))
                 .with_variant(ButtonVariant::Ghost)
                 .with_on_click([tour = input.tour](ViewContext& cx) {
                   with_tour(tour, cx, [](Tour& t, Window& w, Context<Tour>& c) { t.finish(TourOutcome::Skipped, w, c); });
                 }))
      .child(std::move(steps));
}

Div coach_card(const OverlayInput& input, Point at, const UiPalette& palette) {
  // The counter is shown from one: index 0 of 4 gives "1" and "4". Both numbers go into a
  // localized pattern, so each language can choose its own word order. The card built below has
  // the fixed width that `place_card` reckons with, but its height follows the content.
  const std::string current = std::to_string(input.index + 1);
  const std::string total = std::to_string(input.total);
  const std::string counter =
      fill_placeholders(l10n::texts<l10n::WidgetTexts>().step_counter, {{"current", current}, {"total", total}});
  return div()
      .id("coach")
      .absolute()
      .left(at.x)
      .top(at.y)
      .w(kCardWidth)
      .p(kCardPadding)
      .rounded(kCardRadius)
      .bg(palette.popover_background)
      .shadow(floating_card_shadows(palette.is_dark))
      .flex_col()
      .occlude()
      .child(apply_text_role(div().id("tour-counter"), TextRole::CAPTION)
                 .font_weight(600)
                 .text_color(palette.tertiary_text)
                 .child(counter))
      .child(apply_text_role(div().id("tour-title"), TextRole::HEADING)
                 .mt(4)
                 .text_color(palette.text)
                 .child(input.step.title))
      .child(apply_text_role(div().id("tour-body"), TextRole::BODY)
                 .mt(6)
                 .text_color(palette.secondary_text)
                 .child(input.step.body))
      .child(button_row(input));
}

// The card fades in and, unless motion is reduced, rises into place; again at every step.
AnyElement entering(Div card, std::size_t index, ViewContext& cx) {
  const bool reduce = kit::reduce_motion(cx.app());
  const kit::Animation entrance{reduce ? Duration(80ms) : Duration(160ms), motion_easing};
  // The step index is part of the animation's id, so a new step counts as a new animation and
  // starts from the beginning, while redraws within a step keep the same id.
  return kit::with_animation(ElementId("coach", static_cast<std::int64_t>(index)), std::move(card), entrance,
                             [reduce](Div c, float progress) {
                               c = std::move(c).opacity(progress);
                               // The top margin shrinks as progress grows: 8 px at 0, 4 px at 0.5
                               // and none at 1, so the card ends exactly at the point it was
                               // placed at. With reduced motion only the opacity changes, over the
                               // shorter time.
                               if (!reduce) c = std::move(c).mt((1 - progress) * kEntranceRise);
                               return c;
                             },
                             cx);
}

}  // namespace

AnyElement tour_overlay(const OverlayInput& input, ViewContext& cx) {
  const UiPalette& palette = theme_colors(cx);
  const Size viewport = cx.window().viewport_size();
  const std::array<Bounds, 4> dimming = dimming_rects(input.target, viewport);
  constexpr std::array<const char*, 4> kDimmingParts{"dim-top", "dim-bottom", "dim-left", "dim-right"};

  Div layer = div()
                  .id("tour")
                  .absolute()
                  .deferred()
                  .left(0)
                  .top(0)
                  .w(viewport.width)
                  .h(viewport.height)
                  .track_focus(input.focus)
                  .on_key_down([tour = input.tour](const KeyDownEvent& event, EventContext& ev) {
                    // Stays false when the tour is gone or does not handle the key, and the event
                    // then travels on. Reading it right after `with_tour` relies on the update
                    // running before that call returns.
                    bool taken = false;
                    with_tour(tour, ev, [&](Tour& t, Window& w, Context<Tour>& c) { taken = t.handle_key(event, w, c); });
                    if (taken) ev.stop_propagation();
                  })
                  .child(tracker(input.step.target, input.target));
  for (std::size_t i = 0; i < dimming.size(); ++i) {
    // Names and rectangles are paired by position, so `kDimmingParts` must keep the order of
    // `dimming_rects`: top, bottom, left, right. A side without room still gets its element, with
    // zero extent.
    layer = std::move(layer).child(positioned(part_id("tour", kDimmingParts[i]), dimming[i]).bg(palette.overlay).occlude());
  }
  layer = std::move(layer).child(positioned(part_id("tour", "ring"), hole(input.target))
                                     .rounded(kRingRadius)
                                     .border(kRingWidth)
                                     .border_color(palette.primary));
  const Point at = place_card(input.target, viewport);
  // The card is added last to lie over the dimming and the ring, which it can overlap when
  // clamping pushes it back into a small window.
  return std::move(layer).child(entering(coach_card(input, at, palette), input.index, cx)).into_any_element();
}

}  // namespace ui::components::tour
