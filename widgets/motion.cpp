/*
 * Solves the curve's x for its parameter, then returns y there; x rises steadily with the
 * parameter, so halving the interval closes in on one answer.
 */
#include "widgets/motion.h"

#include <algorithm>

namespace ui {

float motion_easing(float progress) {
  const float x = std::clamp(progress, 0.0f, 1.0f);
  auto curve_x = [](float t) { return 0.6f * (1 - t) * (1 - t) * t + t * t * t; };
  float low = 0;
  float high = 1;
  for (int step = 0; step < 24; ++step) {
    const float mid = (low + high) / 2;
    if (x > curve_x(mid)) {
      low = mid;
    } else {
      high = mid;
    }
  }
  const float t = (low + high) / 2;
  return 3 * (1 - t) * t * t + t * t * t;
}

}  // namespace ui
