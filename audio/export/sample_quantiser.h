#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

namespace sound_app::audio {

// The pseudo-random source of triangular dither: a 32-bit xorshift generator,
// seeded once per file and running on across channels and frames.
struct DitherState {
  static constexpr std::uint32_t kSeed = 0x9E3779B9;

  std::uint32_t x = kSeed;
  bool enabled = false;

  std::uint32_t next() {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  }
};

// Turns samples into signed integers of `bits` (16, 24 or 32) bits: a
// non-finite value counts as 0; the value is scaled by 2^(bits-1), dithered
// when the state asks for it and bits is below 32 (two generator steps),
// rounded half away from zero and clamped to the range of the bits.
class SampleQuantiser {
 public:
  explicit SampleQuantiser(unsigned bits)
      : scale_(static_cast<double>(std::int64_t{1} << (bits - 1))), dithers_(bits < 32) {}

  std::int32_t operator()(float value, DitherState& dither) const {
    double scaled = std::isfinite(value) ? static_cast<double>(value) * scale_ : 0.0;
    if (dither.enabled && dithers_) {
      constexpr double kStep = 1.0 / 16777216.0;  // 2^-24
      const std::uint32_t r1 = dither.next();
      const std::uint32_t r2 = dither.next();
      scaled += static_cast<double>(r1 >> 8) * kStep - static_cast<double>(r2 >> 8) * kStep;
    }
    // Round half away from zero without a library call: clamping first keeps
    // the value where truncating to an integer and the difference are exact.
    const double clamped = std::clamp(scaled, -scale_ - 1.0, scale_);
    auto whole = static_cast<std::int64_t>(clamped);
    const double fraction = clamped - static_cast<double>(whole);
    whole += (fraction >= 0.5) - (fraction <= -0.5);
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(whole, static_cast<std::int64_t>(-scale_), static_cast<std::int64_t>(scale_) - 1));
  }

  // The samples through operator() without dither, into `out` (as long as
  // `in`). Below 32 bits a sample times the scale is exact in a double and
  // every clamped value fits 32-bit integers, so rounding half away from zero
  // is truncating after adding ±0.5, and the loop runs on vector registers
  // with the same results.
  void quantise_undithered(std::span<const float> in, std::span<std::int32_t> out) const {
    if (!dithers_) {
      DitherState no_dither;
      std::ranges::transform(in, out.begin(), [&](float value) { return (*this)(value, no_dither); });
      return;
    }
    const double scale = scale_;
    const auto top = static_cast<std::int32_t>(scale);
    const float* source = in.data();
    std::int32_t* target = out.data();
    for (std::size_t i = 0; i < in.size(); ++i) {
      // A non-finite sample (all exponent bits set) counts as 0.
      const auto bits = std::bit_cast<std::uint32_t>(source[i]);
      const std::uint32_t keep = 0u - static_cast<std::uint32_t>((bits & 0x7F800000u) != 0x7F800000u);
      const auto value = static_cast<double>(std::bit_cast<float>(bits & keep));
      const double clamped = std::min(std::max(value * scale, -scale - 1.0), scale);
      const auto whole = static_cast<std::int32_t>(clamped + std::copysign(0.5, clamped));
      target[i] = std::min(std::max(whole, -top), top - 1);
    }
  }

 private:
  double scale_;
  bool dithers_;
};

// One sample through a SampleQuantiser of `bits`.
inline std::int32_t quantise_sample(float value, unsigned bits, DitherState& dither) {
  return SampleQuantiser(bits)(value, dither);
}

}  // namespace sound_app::audio
