/*
 * Evaluates and edits breakpoint lanes sorted by `at`. insert_point keeps the order and overwrites
 * a point already at the position. fill_values finds its place once by binary search, then walks
 * forward with the frames, so a block costs little more than its length plus the points passed.
 * Outside the points, the nearest end value holds.
 */
#include "dsp/automation.h"

#include <cstddef>
#include <limits>

namespace sound_app::dsp {
namespace {

using session::AutoCurve;
using session::AutoPoint;

// The number of leading points with `at` <= frame (exact on a sorted lane; on a
// disordered one some index in range, and never a read outside the list).
std::size_t points_at_or_before(std::span<const AutoPoint> points, std::uint64_t frame) {
  std::size_t low = 0;
  std::size_t high = points.size();
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    if (points[mid].at <= frame) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return low;
}

std::size_t first_point_at_or_after(std::span<const AutoPoint> points, std::uint64_t frame) {
  std::size_t low = 0;
  std::size_t high = points.size();
  while (low < high) {
    const std::size_t mid = low + (high - low) / 2;
    if (points[mid].at < frame) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return low;
}

float segment_value(const AutoPoint& p, const AutoPoint& q, std::uint64_t frame) {
  // Positions are unsigned, so without this test a disordered pair would wrap in the subtraction,
  // and an equal pair would divide by 0.
  if (q.at <= p.at || frame < p.at) {
    return p.value;
  }
  double f = static_cast<double>(frame - p.at) / static_cast<double>(q.at - p.at);
  switch (p.curve) {
    case AutoCurve::Linear:
      break;
    case AutoCurve::Hold:
      f = 0.0;
      break;
    case AutoCurve::Smooth:
      // Eases in and out with the ends unmoved: f = 0.25 becomes 0.0625 * 2.5 = 0.15625.
      f = f * f * (3.0 - 2.0 * f);
      break;
  }
  return p.value + (q.value - p.value) * static_cast<float>(f);
}

}  // namespace

void insert_point(session::Automation& lane, std::uint64_t at, float value) {
  const std::size_t index = first_point_at_or_after(lane.points, at);
  if (index < lane.points.size() && lane.points[index].at == at) {
    lane.points[index].value = value;
    // The curve shapes the segment after its point, so overwriting a point also makes the segment
    // that follows it linear.
    lane.points[index].curve = AutoCurve::Linear;
    return;
  }
  lane.points.insert(lane.points.begin() + static_cast<std::ptrdiff_t>(index),
                     AutoPoint{.at = at, .value = value, .curve = AutoCurve::Linear});
}

bool fill_values(std::span<const AutoPoint> points, std::uint64_t start, std::span<float> out) {
  if (points.empty()) {
    return false;
  }
  constexpr std::uint64_t kLastFrame = std::numeric_limits<std::uint64_t>::max();
  std::size_t passed = points_at_or_before(points, start);
  for (std::size_t k = 0; k < out.size(); ++k) {
    // The sum saturates at the last frame instead of wrapping to 0, which would break the forward
    // walk.
    const std::uint64_t frame = k > kLastFrame - start ? kLastFrame : start + k;
    // Several points on one frame are all passed, so the last of them sets the value.
    while (passed < points.size() && points[passed].at <= frame) {
      ++passed;
    }
    if (passed == 0) {
      out[k] = points.front().value;
    } else if (passed == points.size()) {
      out[k] = points.back().value;
    } else {
      out[k] = segment_value(points[passed - 1], points[passed], frame);
    }
  }
  return true;
}

}  // namespace sound_app::dsp
