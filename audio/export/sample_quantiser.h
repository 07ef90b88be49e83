#pragma once

#include <cstdint>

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

// One sample as a signed integer of `bits` (16, 24 or 32) bits: a non-finite
// value counts as 0; the value is scaled by 2^(bits-1), dithered when the state
// asks for it and bits is below 32 (two generator steps), rounded half away
// from zero and clamped to the range of the bits.
std::int32_t quantise_sample(float value, unsigned bits, DitherState& dither);

}  // namespace sound_app::audio
