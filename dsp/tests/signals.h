/*
 * Builds repeatable test audio and measures it: tones and noise come out as plain float vectors,
 * buffer_of wraps such channels into an AudioBuffer, and rms and db turn the samples into levels
 * that a test can bound.
 */
#pragma once

// Small signal generators for the dsp tests.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "dsp/audio_buffer.h"

namespace sound_app::dsp::testing {

inline AudioBuffer buffer_of(ChannelList channels, std::uint32_t rate) {
  return AudioBuffer::create(std::move(channels), rate).value();
}

inline std::vector<float> sine(double hz, double amplitude, std::uint32_t rate,
                               std::size_t frames, double phase = 0.0) {
  std::vector<float> out(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    out[i] = static_cast<float>(
        amplitude * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate + phase));
  }
  return out;
}

// Uniform white noise in [-amplitude, amplitude) from a fixed 32-bit xorshift.
inline std::vector<float> white_noise(double amplitude, std::size_t frames,
                                      std::uint32_t seed = 0x9E3779B9u) {
  std::vector<float> out(frames);
  // Xorshift never leaves state 0, so a seed of 0 becomes 1.
  std::uint32_t state = seed == 0 ? 1 : seed;
  for (float& x : out) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    x = static_cast<float>(amplitude * (static_cast<double>(state) / 2147483648.0 - 1.0));
  }
  return out;
}

inline double rms(const std::vector<float>& x, std::size_t from = 0,
                  std::size_t to = static_cast<std::size_t>(-1)) {
  // The default end is the largest size_t and is cut to the length here; an empty range then gives
  // 0 instead of a division by zero.
  to = std::min(to, x.size());
  double sum = 0.0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(x[i]) * x[i];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

// Takes an amplitude ratio, not a power ratio: 0.5 gives about -6.02.
inline double db(double linear) { return 20.0 * std::log10(linear); }

}  // namespace sound_app::dsp::testing
