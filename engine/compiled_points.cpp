/*
 * Builds a sorted point list from an automation lane, with times converted between sample rates.
 */
#include "engine/compiled_points.h"

#include <algorithm>
#include <cmath>

#include "engine/frames.h"

namespace sound_app::engine {

CompiledPoints compile_points(const session::Automation& lane, std::uint32_t session_rate,
                              std::uint32_t target_rate) {
  CompiledPoints points;
  points.reserve(lane.points.size());
  for (const session::AutoPoint& point : lane.points) {
    if (!std::isfinite(point.value)) continue;
    points.push_back({to_target_frames(point.at, session_rate, target_rate), point.value,
                      point.curve});
  }
  // Points that land on the same frame after conversion keep their lane order, so a jump written
  // as two points keeps its direction.
  std::ranges::stable_sort(points, {}, &session::AutoPoint::at);
  return points;
}

}  // namespace sound_app::engine
