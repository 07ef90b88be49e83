/*
 * Carries frame counts between sample rates, multiplying before dividing so that only the one
 * division rounds.
 */
#include "engine/frames.h"

#include <algorithm>

namespace sound_app::engine {

std::uint64_t to_target_frames(std::uint64_t frames, std::uint32_t source_rate,
                               std::uint32_t target_rate) {
  const std::uint32_t source = std::max<std::uint32_t>(source_rate, 1);
  const std::uint32_t target = std::max<std::uint32_t>(target_rate, 1);
  if (source == target) return frames;
  // 48000 frames from 44100 to 48000 give 2304000000 ÷ 44100 = 52244.9, so 52244.
  const unsigned __int128 scaled = static_cast<unsigned __int128>(frames) * target / source;
  constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
  return scaled > kMax ? kMax : static_cast<std::uint64_t>(scaled);
}

}  // namespace sound_app::engine
