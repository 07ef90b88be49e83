/*
 * Pure arithmetic on the target's bounds and the viewport size: `place_card` tries the sides in
 * turn and clamps the result, and `dimming_rects` cuts the viewport around `hole`.
 */
#include "widgets/components/tour/tour_placement.h"

#include <algorithm>

namespace ui::components::tour {

Point place_card(Bounds target, Size viewport) {
  const auto [x, y] = target.origin;
  const auto [w, h] = target.size;
  const auto [width, height] = viewport;
  Point card;
  // In a window 1000 wide, a target at x 100 and 200 wide needs 100 + 200 + 16 + 300 = 616, within
  // 992, so the card goes to x 316. At x 700 it would need 1216, so it goes left, to 384.
  if (width - kWindowMargin >= x + w + kCardGap + kCardWidth) {
    card = {x + w + kCardGap, y};
  } else if (x - kCardGap - kCardWidth >= kWindowMargin) {
    card = {x - kCardGap - kCardWidth, y};
  } else {
    const bool fits_below = height >= y + h + kCardGap + kCardPlacedHeight;
    card = {x + w / 2 - kCardWidth / 2, fits_below ? y + h + kCardGap : y - kCardGap - kCardPlacedHeight};
  }
  // `std::clamp` needs its lower bound not to exceed the upper. A window 250 wide would give -58
  // here; raised to 8, it pins the card to the left margin and lets it run over the right.
  const float right_most = std::max(width - kCardWidth - kWindowMargin, kWindowMargin);
  const float lowest = std::max(height - kCardPlacedHeight - kWindowMargin, kWindowMargin);
  return {std::clamp(card.x, kWindowMargin, right_most), std::clamp(card.y, kWindowMargin, lowest)};
}

std::array<Bounds, 4> dimming_rects(Bounds target, Size viewport) {
  const Bounds open = hole(target);
  // A target near an edge can push the hole outside the window: with its top at 2 the hole starts
  // at -2, and the top strip gets height 0.
  const auto extent = [](float v) { return std::max(v, 0.0f); };
  return {{
      {{0, 0}, {viewport.width, extent(open.top())}},
      {{0, open.bottom()}, {viewport.width, extent(viewport.height - open.bottom())}},
      {{0, open.top()}, {extent(open.left()), extent(open.size.height)}},
      {{open.right(), open.top()}, {extent(viewport.width - open.right()), extent(open.size.height)}},
  }};
}

Bounds hole(Bounds target) {
  return {{target.origin.x - kHoleGrowth, target.origin.y - kHoleGrowth},
          {target.size.width + 2 * kHoleGrowth, target.size.height + 2 * kHoleGrowth}};
}

}  // namespace ui::components::tour
