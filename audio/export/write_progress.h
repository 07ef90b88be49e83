#pragma once

// How far a writer has come through the samples, from 0 to 1, told on the writer's own thread
// as it goes; an empty one is not told.

#include <cstdint>
#include <functional>

namespace sound_app::audio {

using WriteProgress = std::function<void(float)>;

// Tells `progress` that `done` of `frames` frames are written.
inline void report_frames(const WriteProgress& progress, std::uint64_t done, std::uint64_t frames) {
  if (progress && frames > 0) progress(static_cast<float>(static_cast<double>(done) / static_cast<double>(frames)));
}

}  // namespace sound_app::audio
