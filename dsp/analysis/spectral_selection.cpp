/*
 * Tells how strongly a point in time and frequency belongs to a drawn shape. The frequency is
 * first mapped to the axis the shape was drawn on, and the variant then picks the polygon or the
 * stroke test. Both tests go through all points on every call and keep no state between calls.
 */
#include "dsp/analysis/spectral_selection.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>
#include <vector>

namespace sound_app::dsp {
namespace {

float polygon_weight(const SpectralPolygon& polygon, std::uint64_t frame, float y) {
  const auto& points = polygon.points;
  if (points.size() < 3) return 0.0f;
  const double position = static_cast<double>(frame);
  bool inside = false;
  const SpectralPoint* q = &points.back();
  for (const SpectralPoint& p : points) {
    // True when the edge crosses the height y. A corner shared by two edges is counted
    // consistently because both tests are strict, and a level edge does not pass, so the division
    // below has a non-zero divisor.
    if ((y < p.y) != (y < q->y)) {
      // Frame differences in double: q may lie before p, which would wrap as u64.
      const double span = static_cast<double>(q->frame) - static_cast<double>(p.frame);
      const double x = static_cast<double>(y - p.y) * span / static_cast<double>(q->y - p.y) +
                       static_cast<double>(p.frame);
      // Each crossing later in time flips the state, and an odd number means inside: between sides
      // at frames 100 and 200, position 150 counts only the one at 200.
      if (position < x) inside = !inside;
    }
    q = &p;
  }
  return inside ? 1.0f : 0.0f;
}

float stroke_weight(const SpectralStroke& stroke, std::uint64_t frame, float y) {
  // Dividing by the two reaches turns the brush into a unit circle, so one distance serves both
  // axes. The lower bounds keep a zero reach from dividing by zero.
  const double rx = std::fmax(stroke.radius, 1.0);
  const double ry = std::fmax(static_cast<double>(stroke.width), 0.0001);
  const double px = static_cast<double>(frame) / rx;
  const double py = static_cast<double>(y) / ry;
  const auto& points = stroke.points;
  // Without points this value stays, and the weight clamps to 0.
  double nearest = std::numeric_limits<double>::max();
  for (std::size_t k = 0; k < points.size(); ++k) {
    const SpectralPoint& a = points[k];
    // The last point is paired with itself, so a stroke of one point still draws a dot.
    const SpectralPoint& b = k + 1 < points.size() ? points[k + 1] : a;
    const double ax = static_cast<double>(a.frame) / rx;
    const double ay = static_cast<double>(a.y) / ry;
    const double dx = static_cast<double>(b.frame) / rx - ax;
    const double dy = static_cast<double>(b.y) / ry - ay;
    const double rel_x = px - ax;
    const double rel_y = py - ay;
    const double length_sq = dx * dx + dy * dy;
    const double t =
        length_sq == 0.0 ? 0.0 : std::clamp((rel_x * dx + rel_y * dy) / length_sq, 0.0, 1.0);
    const double distance = std::hypot(rel_x - t * dx, rel_y - t * dy);
    nearest = std::fmin(nearest, distance);  // a NaN distance is skipped
  }
  // Full weight up to distance 1, then a straight fall to 0 at 1.3: distance 1.15 gives 0.5.
  const double weight = (1.3 - nearest) / 0.3;
  return static_cast<float>(std::clamp(weight, 0.0, 1.0));
}

}  // namespace

float spectral_axis_y(float sample_rate, float frequency_hz) {
  const float nyquist = sample_rate / 2.0f;
  // The quarter of Nyquist keeps the bottom below the top at low rates, so the divisor stays
  // positive. At 48000 Hz the bottom is 40 Hz and 1000 Hz lands near 0.497.
  const float bottom = std::fmin(nyquist / 4.0f, 40.0f);
  const float top_log = std::log(nyquist);
  return (top_log - std::log(std::fmax(frequency_hz, 1.0f))) / (top_log - std::log(bottom));
}

float SpectralSelection::weight_at(float sample_rate, std::uint64_t frame,
                                   float frequency_hz) const {
  const float y = spectral_axis_y(sample_rate, frequency_hz);
  if (const auto* polygon = std::get_if<SpectralPolygon>(&shape)) {
    return polygon_weight(*polygon, frame, y);
  }
  return stroke_weight(std::get<SpectralStroke>(shape), frame, y);
}

void SpectralSelection::push_point(std::uint64_t frame, float y) {
  std::vector<SpectralPoint>& points =
      std::visit([](auto& drawn) -> std::vector<SpectralPoint>& { return drawn.points; }, shape);
  if (points.size() >= kMaxPoints) return;
  points.push_back(SpectralPoint{frame, y});
}

}  // namespace sound_app::dsp
