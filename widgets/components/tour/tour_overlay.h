#pragma once

// The overlay of a tour step, back to front: the layer "tour" over the whole viewport (it holds
// the tour's focus and keys), a tracker that redraws the tour when its target moves or goes,
// the dimming around the hole, the ring, and the coach card "coach" with "tour-skip",
// "tour-back" and "tour-next". Its parts are `part_id("tour", …)`.

#include <cstddef>

#include "ui/app.h"
#include "ui/element.h"
#include "ui/focus.h"
#include "ui/view_context.h"
#include "widgets/components/tour/tour.h"

namespace ui::components::tour {

struct OverlayInput {
  const TourStep& step;
  std::size_t index = 0;
  std::size_t total = 0;
  // Where the step's element was drawn in the frame before.
  Bounds target;
  FocusHandle focus;
  WeakEntity<Tour> tour;
};

AnyElement tour_overlay(const OverlayInput& input, ViewContext& cx);

}  // namespace ui::components::tour
