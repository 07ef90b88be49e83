#pragma once

// The level meters of a compiled mix, shared between the mixing thread (which
// raises peaks and stores RMS values) and the user-interface side (which reads
// them). One left/right pair per strip, in the order of strip_refs: tracks,
// buses, master.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sound_app::engine {

class StripMeters {
 public:
  using Pair = std::array<std::atomic<std::uint32_t>, 2>;  // f32 bit patterns

  explicit StripMeters(std::size_t strips) : peaks(strips), rms(strips) {}

  // Raises the peak of one side to `level` (non-negative) with an atomic maximum.
  void raise_peak(std::size_t strip, std::size_t side, float level);
  // The highest peak since the last take, which clears it.
  float take_peak(std::size_t strip, std::size_t side);
  void store_rms(std::size_t strip, std::size_t side, float value);
  float rms_of(std::size_t strip, std::size_t side) const;

  std::vector<Pair> peaks;
  std::vector<Pair> rms;
};

}  // namespace sound_app::engine
