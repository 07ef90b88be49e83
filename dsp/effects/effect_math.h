#pragma once

// Small numeric rules shared by the effect processors.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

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

// floor() by conversion: the baseline x86-64 instruction set has no rounding
// instruction, so std::floor is a library call, too slow for every frame. For
// values well inside the 64-bit integer range.
inline double fast_floor(double value) {
  const auto truncated = static_cast<double>(static_cast<long long>(value));
  return truncated > value ? truncated - 1.0 : truncated;
}

// The fractional part of a phase in cycles, kept in [0, 1).
inline double wrap_phase(double phase) { return phase - fast_floor(phase); }

struct SineCosine {
  double sine;
  double cosine;
};

// sin and cos of 2 pi x for a phase x in cycles, to about 1e-12: the quadrant is
// taken from x, the rest comes from short Taylor series on [-pi/4, pi/4]. Several
// times cheaper than std::sin and std::cos, which matters for LFOs evaluated on
// every frame.
inline SineCosine sine_cosine_of_cycles(double x) {
  const double scaled = x * 4.0;
  const double quadrant = fast_floor(scaled + 0.5);
  const double t = (scaled - quadrant) * (std::numbers::pi / 2.0);  // |t| <= pi/4
  const double t2 = t * t;
  const double s =
      t * (1.0 + t2 * (-1.0 / 6 + t2 * (1.0 / 120 + t2 * (-1.0 / 5040 + t2 * (1.0 / 362880 + t2 * (-1.0 / 39916800 + t2 / 6227020800.0))))));
  const double c =
      1.0 + t2 * (-0.5 + t2 * (1.0 / 24 + t2 * (-1.0 / 720 + t2 * (1.0 / 40320 + t2 * (-1.0 / 3628800 + t2 / 479001600.0)))));
  switch (static_cast<long long>(quadrant) & 3) {
    case 0:
      return {s, c};
    case 1:
      return {c, -s};
    case 2:
      return {-s, -c};
    default:
      return {-c, s};
  }
}

}  // namespace sound_app::dsp
