#pragma once

// The 8-bit level of a transform bin: trunc(clamp((dB − floor) / −floor × 255, 0, 255)) with
// dB = 20·log10(|bin| × scale), or −160 where that magnitude is at most 1e-8.

#include <array>
#include <bit>
#include <complex>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace sound_app::dsp {

class LevelBytes {
 public:
  LevelBytes(float scale, float floor_db);

  // The formula itself: a square root and a logarithm.
  static std::uint8_t exact(std::complex<float> bin, float scale, float floor_db);

  // The same byte from thresholds on the squared modulus. A bin within a millionth of a
  // threshold, or not finite, takes the formula, so every byte is the formula's.
  std::uint8_t operator()(std::complex<float> bin) const {
    const float power = bin.real() * bin.real() + bin.imag() * bin.imag();
    // Quiet bins are lifted to the table's first bucket, whose byte is 0, so that the branches
    // below are taken only for rare bins (not finite, near a threshold, or from 0 dB on).
    const float lifted = power < lowest_ ? lowest_ : power;
    if (lifted < highest_) {
      // Compared as the bits of positive floats, which order as the floats do, so that the
      // compiler sets the flag instead of branching on a comparison no predictor can guess.
      const auto bits = std::bit_cast<std::uint32_t>(lifted);
      const std::uint8_t below = bucket_bytes_[(bits >> kBucketShift) - first_bucket_];
      const std::uint8_t byte = below + static_cast<std::uint8_t>(bits >= threshold_bits_[below + 1]);
      if (lifted >= clear_above_[byte] && lifted <= clear_below_[byte + 1]) return byte;
    } else if (lifted >= highest_ && lifted <= kLargestFinite) {
      return 255;
    }
    return exact(bin, scale_, floor_db_);
  }

  // bytes[i] = (*this)(bins[i]) for every bin. Where the processor has wide vectors, eight
  // bins at a time: the level from a polynomial logarithm where it is clearly inside one
  // byte, the thresholds elsewhere.
  void write(std::span<const std::complex<float>> bins, std::span<std::uint8_t> bytes) const;

 private:
  static constexpr float kLargestFinite = 3.40282347e38f;

  // A sixteenth of an octave of the squared modulus: less than the span of one byte.
  static constexpr int kBucketShift = 19;
  static std::uint32_t bucket_of(float power) { return std::bit_cast<std::uint32_t>(power) >> kBucketShift; }

  float scale_;
  float floor_db_;
  // threshold_bits_[b]: the bits of the least squared modulus of byte b (0 for b = 0,
  // infinite past 255); clear_above_[b] and clear_below_[b] bound the millionth around it.
  std::array<std::uint32_t, 257> threshold_bits_{};
  std::array<float, 257> clear_above_{};
  std::array<float, 257> clear_below_{};
  // Below `lowest_` (half the first threshold's clearance) every byte is 0, from `highest_` on
  // 255; where the thresholds cannot be used, neither holds and every bin takes the formula.
  float lowest_ = -std::numeric_limits<float>::infinity();
  float highest_ = std::numeric_limits<float>::quiet_NaN();
  std::uint32_t first_bucket_ = 0;
  std::vector<std::uint8_t> bucket_bytes_;  // the byte at each bucket's start
  // The unclamped byte value is per_octave_ × log2(squared modulus) + offset_.
  float per_octave_ = 0.0f;
  float offset_ = 0.0f;
};

}  // namespace sound_app::dsp
