#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace sound_app::dsp {

// A loudness to bring a file or a mix to, with the highest peak loudness matching allows.
struct LoudnessTarget {
  std::string_view name;
  double lufs;
  double ceiling_db;
};

// In the order of the preference's loudness target index; Podcast (1) is the default.
inline constexpr std::array<LoudnessTarget, 5> kLoudnessTargets{{
    {"Streaming", -14.0, -1.0},
    {"Podcast", -16.0, -1.0},
    {"Broadcast", -23.0, -1.0},
    {"BroadcastUs", -24.0, -2.0},
    {"Audiobook", -19.0, -3.0},
}};

inline constexpr std::uint8_t kDefaultLoudnessTarget = 1;

// The target of a preference index; an index past the list (from a damaged or newer
// preferences file) gives the default.
constexpr const LoudnessTarget& loudness_target(std::uint8_t index) {
  return kLoudnessTargets[index < kLoudnessTargets.size() ? index : kDefaultLoudnessTarget];
}

}  // namespace sound_app::dsp
