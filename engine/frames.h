#pragma once

#include <cstdint>
#include <limits>

namespace sound_app::engine {

// A frame count carried from one rate to another: floor(frames × target ÷ source)
// through a 128-bit intermediate, both rates taken as at least 1, unchanged when
// they are equal and saturating at the largest u64.
std::uint64_t to_target_frames(std::uint64_t frames, std::uint32_t source_rate,
                               std::uint32_t target_rate);

inline std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return b > std::numeric_limits<std::uint64_t>::max() - a ? std::numeric_limits<std::uint64_t>::max()
                                                            : a + b;
}

}  // namespace sound_app::engine
