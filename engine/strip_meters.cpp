/*
 * Holds peaks and RMS values as float bit patterns in atomics. Each value stands alone, so relaxed
 * ordering is enough.
 */
#include "engine/strip_meters.h"

#include <bit>

namespace sound_app::engine {

// Non-negative floats order like their bit patterns, so the maximum works on the
// unsigned words.
void StripMeters::raise_peak(std::size_t strip, std::size_t side, float level) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(level);
  std::atomic<std::uint32_t>& peak = peaks[strip][side];
  std::uint32_t current = peak.load(std::memory_order_relaxed);
  // A failed exchange reloads `current`, so the loop stops once another thread has stored a peak
  // at least as high.
  while (bits > current &&
         !peak.compare_exchange_weak(current, bits, std::memory_order_relaxed)) {
  }
}

float StripMeters::take_peak(std::size_t strip, std::size_t side) {
  // Reading and clearing in one exchange loses no peak raised in between; zero bits are 0.0f.
  return std::bit_cast<float>(peaks[strip][side].exchange(0, std::memory_order_relaxed));
}

void StripMeters::store_rms(std::size_t strip, std::size_t side, float value) {
  rms[strip][side].store(std::bit_cast<std::uint32_t>(value), std::memory_order_relaxed);
}

float StripMeters::rms_of(std::size_t strip, std::size_t side) const {
  return std::bit_cast<float>(rms[strip][side].load(std::memory_order_relaxed));
}

}  // namespace sound_app::engine
