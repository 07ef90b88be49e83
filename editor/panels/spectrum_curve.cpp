/*
 * Turns bin levels into a polygon and paints it under guide lines. The outline and the guides both
 * scale by axis_span, so a change to the axis must reach both.
 */
#include "editor/panels/spectrum_curve.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace sound_app::editor::panels {
namespace {

constexpr double kLowestHz = 20;

// Counting the Nyquist frequency as at least 40 Hz keeps the span at ln 2 or more, so dividing by
// it stays defined even at a rate of 0.
double axis_span(double nyquist) { return std::log(std::max(nyquist, 2 * kLowestHz)) - std::log(kLowestHz); }

}  // namespace

std::vector<ui::Point> spectrum_outline(const SpectrumCurve& curve, ui::Bounds bounds) {
  const std::vector<float>& levels = *curve.levels_db;
  const double nyquist = curve.sample_rate * 0.5;
  const double span = axis_span(nyquist);
  const float left = bounds.origin.x;
  const float top = bounds.origin.y;
  const float width = bounds.size.width;
  const float height = bounds.size.height;
  const std::size_t n = levels.size();
  const double last_bin = n >= 3 ? static_cast<double>(n - 1) : 1.0;
  std::vector<ui::Point> points{{left, top + height}};
  const auto columns = static_cast<std::int64_t>(std::floor(std::max(width, 0.0f)));
  for (std::int64_t i = 0; i < columns; ++i) {
    // Equal steps in x are equal ratios in frequency: at 48 kHz the middle column is about 693 Hz,
    // the geometric mean of 20 and 24000.
    const double f = std::exp(std::log(kLowestHz) + span * static_cast<double>(i) / width);
    // Limited while still a double: with a rate of 0, f / nyquist is infinite.
    const auto bin = static_cast<std::size_t>(std::min(std::floor(f / nyquist * last_bin), last_bin));
    // Shifts -100..0 dB to 0..100, so -40 dB gives a share of 0.6. A missing bin gets -20, which
    // clamps to the bottom edge.
    const double level = bin < n ? static_cast<double>(levels[bin]) + 100 : -20;
    const double share = std::isnan(level) ? 0.0 : std::clamp(level / 100, 0.0, 1.0);
    points.push_back({left + static_cast<float>(i), top + static_cast<float>((1 - share) * height)});
  }
  points.push_back({left + width, top + height});
  return points;
}

void paint_spectrum_curve(const SpectrumCurve& curve, ui::Bounds bounds, ui::Painter& painter) {
  painter.fill_rect(bounds, {}, curve.line.opacity(0.25f));
  const std::vector<ui::Point> outline = spectrum_outline(curve, bounds);
  painter.fill_polygon(outline, curve.fill.opacity(0.6f));
  const double span = axis_span(curve.sample_rate * 0.5);
  for (const double guide_hz : std::array{100.0, 1000.0, 10000.0}) {
    // The inverse of the outline's mapping: at 48 kHz, 1 kHz lands at about 0.55 of the width.
    const float x = bounds.origin.x + static_cast<float>(bounds.size.width * std::log(guide_hz / kLowestHz) / span);
    painter.fill_rect({{x, bounds.origin.y}, {1, bounds.size.height}}, {}, curve.line);
  }
}

}  // namespace sound_app::editor::panels
