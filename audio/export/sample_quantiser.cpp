/*
 * Converts one float sample to a signed integer by scaling, optional dither, rounding and
 * clamping, in that order.
 */
#include "audio/export/sample_quantiser.h"

#include <algorithm>
#include <cmath>

namespace sound_app::audio {

std::int32_t quantise_sample(float value, unsigned bits, DitherState& dither) {
  const double scale = std::ldexp(1.0, static_cast<int>(bits) - 1);
  double scaled = std::isfinite(value) ? static_cast<double>(value) * scale : 0.0;
  if (dither.enabled && bits < 32) {
    constexpr double kStep = 1.0 / 16777216.0;  // 2^-24
    const std::uint32_t r1 = dither.next();
    const std::uint32_t r2 = dither.next();
    // The difference of two values in [0, 1) lies between -1 and 1 steps and clusters around 0.
    scaled += static_cast<double>(r1 >> 8) * kStep - static_cast<double>(r2 >> 8) * kStep;
  }
  // At 16 bits, 1.0 scales to 32,768 and is clamped to 32,767.
  const double rounded = std::clamp(std::round(scaled), -scale, scale - 1.0);
  return static_cast<std::int32_t>(rounded);
}

}  // namespace sound_app::audio
