#pragma once

// Small numeric rules shared by the effect processors.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace sound_app::dsp {

// Raise to `low` first, then cut to `high`. Unlike std::clamp this is defined when
// `low` > `high` (the result is `high`), which happens for bounds such as 0.49 x rate
// at very low rates.
template <typename T>
constexpr T clamp_low_high(T value, T low, T high) {
  return std::min(std::max(value, low), high);
}

// 10^(dB/20), and exactly 0 at or below -144 dB.
inline float db_to_gain(float db) { return db <= -144.0F ? 0.0F : std::pow(10.0F, db / 20.0F); }

// 20 log10 of a linear level; -160 dB at or below 1e-8.
inline float gain_to_db(float linear) {
  return linear > 1e-8F ? 20.0F * std::log10(linear) : -160.0F;
}

// The one-pole smoothing coefficient exp(-1 / (T x rate)) of a time constant given
// in milliseconds, raised to at least 0.01 ms.
inline float smoothing_coefficient(float milliseconds, float rate) {
  const float seconds = std::max(milliseconds, 0.01F) / 1000.0F;
  return std::exp(-1.0F / (seconds * rate));
}

// One smoothing step of `state` toward `target`.
inline float smooth_toward(float state, float target, float coefficient) {
  return (state - target) * coefficient + target;
}

// A non-negative frame count from a floating-point value: NaN and negatives give
// 0, values past the type's range its largest value, others are floored.
inline std::size_t saturating_frames(double value) {
  if (!(value > 0.0)) {
    return 0;
  }
  constexpr double kLimit = static_cast<double>(std::numeric_limits<std::size_t>::max());
  return value >= kLimit ? std::numeric_limits<std::size_t>::max()
                         : static_cast<std::size_t>(value);
}

// The largest |x| of the given samples at one frame, NaN skipped; 0 for none.
template <typename Channels>
float frame_peak(const Channels& channels, std::size_t count, std::size_t frame) {
  float peak = 0.0F;
  for (std::size_t c = 0; c < count; ++c) {
    peak = std::fmax(peak, std::fabs(channels[c][frame]));
  }
  return peak;
}

// The fractional part of a phase in cycles, kept in [0, 1).
inline double wrap_phase(double phase) { return phase - std::floor(phase); }

}  // namespace sound_app::dsp
