/*
 * Turns an equaliser setting into a curve. The setting is designed into filter sections at a fixed
 * sample rate, a section's gain comes from its coefficients, and the sections' gains add up to the
 * gain at one frequency. Drawing designs once per call and then samples that design column by
 * column. The curve is painted last, so it lies over the background and the 0 dB line.
 */
#include "editor/sheets/eq_response.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dsp/effects/filter_bank_processor.h"

namespace sound_app::editor::sheets {
namespace {

constexpr double kLowestHz = 20;
// The ratio between the two ends of the axis: 20 × 1000 = 20000 Hz, which spans three decades.
constexpr double kDecades = 1000;
constexpr double kScaleDb = 24;
constexpr float kEdgeGap = 4;
constexpr float kCurveWidth = 2;
constexpr float kBackgroundAlpha = 0.25f;

// The section's magnitude at omega, in radians per sample, with the leading denominator
// coefficient taken as 1. Both imaginary parts have their sign flipped, which squaring cancels.
double section_db(const dsp::BiquadCoefficients& c, double omega) {
  const double c1 = std::cos(omega);
  const double c2 = std::cos(2 * omega);
  const double s1 = std::sin(omega);
  const double s2 = std::sin(2 * omega);
  const double num_re = c.b0 + c.b1 * c1 + c.b2 * c2;
  const double num_im = c.b1 * s1 + c.b2 * s2;
  const double den_re = 1 + c.a1 * c1 + c.a2 * c2;
  const double den_im = c.a1 * s1 + c.a2 * s2;
  const double numerator = num_re * num_re + num_im * num_im;
  const double denominator = std::max(den_re * den_re + den_im * den_im, 1e-30);
  // A section that blocks this frequency completely gives -240 dB instead of minus infinity, so
  // the sum in cascade_db stays finite.
  return 20 * std::log10(std::max(std::sqrt(numerator / denominator), 1e-12));
}

double cascade_db(const dsp::FilterSections& design, double hz) {
  const double omega = 2 * std::numbers::pi * hz / kEqResponseRate;
  double db = 0;
  // Sections in series multiply their gains, so their decibels add: +6 and -2 give +4.
  for (std::size_t s = 0; s < design.count; ++s) db += section_db(design.sections[s], omega);
  return db;
}

}  // namespace

// n must be above zero. With n = 300, point 100 lies at 200 Hz; the loop in eq_response_points
// stops at n - 1, just short of 20 kHz.
double eq_point_hz(std::size_t i, std::size_t n) {
  return std::exp(std::log(kLowestHz) + static_cast<double>(i) * std::log(kDecades) / static_cast<double>(n));
}

double eq_gain_db(const session::Effect& settings, double hz) {
  return cascade_db(dsp::design_filter_sections(settings, kEqResponseRate), hz);
}

std::vector<ui::Point> eq_response_points(const session::Effect& settings, ui::Bounds bounds) {
  const dsp::FilterSections design = dsp::design_filter_sections(settings, kEqResponseRate);
  const auto n = static_cast<std::size_t>(std::max(bounds.size.width, 2.0f));
  const float middle = bounds.origin.y + bounds.size.height / 2;
  const float reach = bounds.size.height / 2 - kEdgeGap;
  std::vector<ui::Point> points(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double db = cascade_db(design, eq_point_hz(i, n));
    // Gains beyond the scale run flat along the edge. At a height of 110, +12 dB gives a share of
    // 0.5 and a reach of 51, so the point lies 25.5 above the middle.
    const auto share = static_cast<float>(std::clamp(db / kScaleDb, -1.0, 1.0));
    points[i] = {bounds.origin.x + static_cast<float>(i), middle - share * reach};
  }
  return points;
}

void draw_eq_response(const EqCanvas& canvas, ui::Bounds bounds, ui::Painter& painter) {
  if (!canvas.settings) return;
  painter.fill_rect(bounds, {}, canvas.background.opacity(kBackgroundAlpha));
  painter.fill_rect({{bounds.origin.x, bounds.origin.y + bounds.size.height / 2}, {bounds.size.width, 1}}, {},
                    canvas.background);
  const std::vector<ui::Point> points = eq_response_points(*canvas.settings, bounds);
  painter.stroke_polyline(points, kCurveWidth, canvas.curve);
}

}  // namespace sound_app::editor::sheets
