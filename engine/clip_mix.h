#pragma once

#include <cstdint>

#include "engine/mix_graph.h"

namespace sound_app::engine {

// Fade lengths that fit the clip: when fade-in and fade-out together pass its
// length, both shrink in proportion (rounded down).
struct EffectiveFades {
  std::uint64_t in = 0;
  std::uint64_t out = 0;
};
EffectiveFades effective_fades(const CompiledClip& clip);

// The gain × fade-in × fade-out factor of frame `d` of the clip.
float clip_frame_factor(const CompiledClip& clip, const EffectiveFades& fades, std::uint64_t d);

// Adds the track's clips that sound in position..position + frames into its
// channel buffers, from index 0.
void mix_track_clips(TrackEntry& track, std::uint64_t position, std::uint64_t frames);

}  // namespace sound_app::engine
