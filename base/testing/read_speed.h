#pragma once

// How fast one core reads samples, for the floors that benchmark figures are set against.

#include <bit>
#include <chrono>
#include <cstdint>
#include <span>

namespace base::testing {

// The samples' words folded together, which the compiler does four lanes at a time: a sum of
// floats is one chain of additions, bound by their latency at a third of the bandwidth.
inline std::uint32_t folded(std::span<const float> samples) {
  std::uint32_t folded = 0;
  for (const float value : samples) folded ^= std::bit_cast<std::uint32_t>(value);
  return folded;
}

// Where the folded words go, so that the compiler cannot leave the reading out.
inline volatile std::uint32_t read_words_folded = 0;

// Bytes a second that one core reads from a buffer far larger than its caches.
inline double read_bandwidth(std::span<const float> samples) {
  const auto start = std::chrono::steady_clock::now();
  read_words_folded = folded(samples);
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  return static_cast<double>(samples.size_bytes()) / seconds.count();
}

}  // namespace base::testing
