/*
 * Mixes the clips of one track into its channel buffers for a block of timeline frames. Two binary
 * searches narrow the sorted clip list to those that can sound, then each clip is cut to the block
 * and to its source and added in up to three runs: fade-in, plain gain and fade-out. The runs add
 * to what the buffers hold, so overlapping clips sum and the caller must clear the buffers first.
 */
#include "engine/clip_mix.h"

#include <algorithm>

#include "dsp/offline/fades.h"
#include "engine/frames.h"

namespace sound_app::engine {
namespace {

float shaped(session::FadeShape shape, double x) {
  return dsp::fade_curve(static_cast<std::uint8_t>(shape), static_cast<float>(x));
}

// Adds clip frames d0..d1, each times factor_of(d), to the track from index k0.
template <class Factor>
void add_frames(TrackEntry& track, const CompiledClip& clip, std::uint64_t d0, std::uint64_t d1,
                std::size_t k0, Factor factor_of) {
  const dsp::AudioBuffer& source = *clip.source;
  const float* left = source.channels[0].data() + clip.offset + d0;
  // A mono source plays its one channel on both sides.
  const float* right =
      source.channels.size() > 1 ? source.channels[1].data() + clip.offset + d0 : left;
  float* out_left = track.channel_buffers[0].data() + k0;
  const std::size_t count = d1 - d0;
  if (track.channels == 1) {
    if (source.channels.size() == 1) {
      for (std::size_t i = 0; i < count; ++i) out_left[i] += left[i] * factor_of(d0 + i);
    } else {
      for (std::size_t i = 0; i < count; ++i) {
        // A stereo source on a mono track is averaged, so equal channels keep their level instead
        // of doubling.
        out_left[i] += (left[i] + right[i]) * 0.5f * factor_of(d0 + i);
      }
    }
    return;
  }
  float* out_right = track.channel_buffers[1].data() + k0;
  for (std::size_t i = 0; i < count; ++i) {
    const float factor = factor_of(d0 + i);
    out_left[i] += left[i] * factor;
    out_right[i] += right[i] * factor;
  }
}

void add_clip(TrackEntry& track, const CompiledClip& clip, std::uint64_t position,
              std::uint64_t frames) {
  const dsp::AudioBuffer& source = *clip.source;
  const std::uint64_t source_frames = source.frames();
  // Past this check the offset is below the source length, so the subtraction further down cannot
  // wrap.
  if (source.channels.empty() || clip.offset >= source_frames) return;

  const std::uint64_t first = std::max(position, clip.start);
  // The clip sounds until the block, its own length or its source ends, whichever comes first.
  const std::uint64_t last = std::min({saturating_add(position, frames),
                                       saturating_add(clip.start, clip.length),
                                       saturating_add(clip.start, source_frames - clip.offset)});
  if (first >= last) return;

  // Frames between the two fades take the plain gain, which keeps the common
  // case a straight loop.
  const EffectiveFades fades = effective_fades(clip);
  const std::uint64_t d_first = first - clip.start;
  const std::uint64_t d_last = last - clip.start;
  // For a 1000-frame clip with fades of 100 and 200 and a block over clip frames 50..562, the runs
  // are 50..100 faded, 100..562 plain and an empty third one. The effective fades never exceed the
  // clip length, so the subtraction below cannot wrap.
  const std::uint64_t plain_from = std::clamp(fades.in, d_first, d_last);
  const std::uint64_t plain_to = std::clamp(clip.length - fades.out, plain_from, d_last);
  const auto faded = [&](std::uint64_t d) { return clip_frame_factor(clip, fades, d); };
  const float gain = clip.gain;
  const std::size_t k_first = first - position;
  add_frames(track, clip, d_first, plain_from, k_first, faded);
  add_frames(track, clip, plain_from, plain_to, k_first + (plain_from - d_first),
             [gain](std::uint64_t) { return gain; });
  add_frames(track, clip, plain_to, d_last, k_first + (plain_to - d_first), faded);
}

}  // namespace

EffectiveFades effective_fades(const CompiledClip& clip) {
  using Wide = unsigned __int128;
  // The sum and the products need 128 bits to avoid overflow. Fades of 150 and 50 on a 100-frame
  // clip become 75 and 25; a zero sum returns early, before the division.
  const Wide sum = static_cast<Wide>(clip.fade_in_length) + clip.fade_out_length;
  if (sum <= clip.length) return {clip.fade_in_length, clip.fade_out_length};
  return {static_cast<std::uint64_t>(static_cast<Wide>(clip.length) * clip.fade_in_length / sum),
          static_cast<std::uint64_t>(static_cast<Wide>(clip.length) * clip.fade_out_length / sum)};
}

float clip_frame_factor(const CompiledClip& clip, const EffectiveFades& fades, std::uint64_t d) {
  float factor = clip.gain;
  if (d < fades.in) {
    // Sampling at the middle of each frame makes a 4-frame fade-in take 0.125, 0.375, 0.625 and
    // 0.875, never quite 0 or 1.
    const double x = std::min(1.0, (static_cast<double>(d) + 0.5) / static_cast<double>(fades.in));
    factor *= shaped(clip.fade_in_shape, x);
  }
  if (fades.out > 0 && saturating_add(d, fades.out) >= clip.length) {
    // The condition above guarantees d has reached the start of the fade-out, so this does not
    // wrap; a 4-frame fade-out mirrors the fade-in, from 0.875 down to 0.125.
    const double into = static_cast<double>(d - (clip.length - fades.out)) + 0.5;
    const double x = std::clamp(1.0 - into / static_cast<double>(fades.out), 0.0, 1.0);
    factor *= shaped(clip.fade_out_shape, x);
  }
  return factor;
}

void mix_track_clips(TrackEntry& track, std::uint64_t position, std::uint64_t frames) {
  const std::uint64_t longest = track.longest_clip;
  const std::uint64_t end = saturating_add(position, frames);
  // Clip ends are not in order, but start plus the longest length is, because the clips are sorted
  // by start. The skipped clips have surely ended; a kept one may have ended too, and add_clip
  // then returns without adding.
  const auto first = std::ranges::partition_point(track.clips, [&](const CompiledClip& clip) {
    return saturating_add(clip.start, longest) <= position;
  });
  const auto last = std::partition_point(first, track.clips.end(), [&](const CompiledClip& clip) {
    return clip.start < end;
  });
  for (auto clip = first; clip != last; ++clip) add_clip(track, *clip, position, frames);
}

}  // namespace sound_app::engine
