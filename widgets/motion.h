#pragma once

// The easing of the library's entrances (the notice, the guided tour's card).

namespace ui {

// The cubic Bézier curve through (0, 0), (0.2, 0), (0, 1), (1, 1) at the elapsed fraction
// `progress` (clamped to 0..1), found by 24 bisection steps on the curve's x.
float motion_easing(float progress);

}  // namespace ui
