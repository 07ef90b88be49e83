/*
 * Tabulates one side of a symmetric low-pass kernel once, in the constructor, then reads it back
 * at evenly spaced fractional positions; read() changes no state and checks no bounds.
 */
#include "dsp/effects/windowed_sinc.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace sound_app::dsp {

WindowedSinc::WindowedSinc(std::size_t taps_per_side, std::size_t phases, double cutoff,
                           double beta)
    : table_((taps_per_side + 1) * phases + 2, 0.0F) {
  // Entries from width on stay zero. The two spare ones let read() take point + 1 at the highest
  // position allowed: with 48 taps and 256 phases that is 12544, and the table holds 12546.
  const std::size_t width = taps_per_side * phases;
  const double window_norm = std::cyl_bessel_i(0.0, beta);
  for (std::size_t point = 0; point < width; ++point) {
    const double t = static_cast<double>(point) / static_cast<double>(phases);
    const double x = std::numbers::pi * cutoff * t;
    const double sinc = point == 0 ? 1.0 : std::sin(x) / x;
    const double edge = t / static_cast<double>(taps_per_side);
    const double window = std::cyl_bessel_i(0.0, beta * std::sqrt(1.0 - edge * edge)) / window_norm;
    table_[point] = static_cast<float>(cutoff * sinc * window);
  }
}

// Most of a resampler's work: built a second time for AVX2, where the loop runs
// eight taps at a time.
__attribute__((target_clones("avx2", "default"))) void WindowedSinc::read(
    float start, float stride, std::size_t count, float* __restrict out) const {
  const float* __restrict table = table_.data();
  const auto points = static_cast<std::int32_t>(count);
  for (std::int32_t k = 0; k < points; ++k) {
    const float position = start + static_cast<float>(k) * stride;
    // Truncation equals floor only because positions are not negative: 300.25 gives point 300 plus
    // a quarter of the step to 301.
    const std::int32_t point = static_cast<std::int32_t>(position);
    const float between = position - static_cast<float>(point);
    out[k] = table[point] + between * (table[point + 1] - table[point]);
  }
}

}  // namespace sound_app::dsp
