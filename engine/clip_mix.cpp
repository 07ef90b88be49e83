#include "engine/clip_mix.h"

#include <algorithm>

#include "dsp/offline/fades.h"
#include "engine/frames.h"

namespace sound_app::engine {
namespace {

float shaped(session::FadeShape shape, double x) {
  return dsp::fade_curve(static_cast<std::uint8_t>(shape), static_cast<float>(x));
}

void add_clip(TrackEntry& track, const CompiledClip& clip, std::uint64_t position,
              std::uint64_t frames) {
  const dsp::AudioBuffer& source = *clip.source;
  const std::uint64_t source_frames = source.frames();
  if (source.channels.empty() || clip.offset >= source_frames) return;

  const std::uint64_t first = std::max(position, clip.start);
  const std::uint64_t last = std::min({saturating_add(position, frames),
                                       saturating_add(clip.start, clip.length),
                                       saturating_add(clip.start, source_frames - clip.offset)});
  if (first >= last) return;

  const EffectiveFades fades = effective_fades(clip);
  const float* left = source.channels[0].data() + clip.offset;
  const float* right = source.channels.size() > 1 ? source.channels[1].data() + clip.offset : left;
  const bool mono_source = source.channels.size() == 1;
  float* out_left = track.channel_buffers[0].data();
  float* out_right = track.channels > 1 ? track.channel_buffers[1].data() : nullptr;

  for (std::uint64_t t = first; t < last; ++t) {
    const std::uint64_t d = t - clip.start;
    const std::size_t k = t - position;
    const float factor = clip_frame_factor(clip, fades, d);
    if (out_right == nullptr) {
      out_left[k] += (mono_source ? left[d] : (left[d] + right[d]) * 0.5f) * factor;
    } else {
      out_left[k] += left[d] * factor;
      out_right[k] += right[d] * factor;
    }
  }
}

}  // namespace

EffectiveFades effective_fades(const CompiledClip& clip) {
  using Wide = unsigned __int128;
  const Wide sum = static_cast<Wide>(clip.fade_in_length) + clip.fade_out_length;
  if (sum <= clip.length) return {clip.fade_in_length, clip.fade_out_length};
  return {static_cast<std::uint64_t>(static_cast<Wide>(clip.length) * clip.fade_in_length / sum),
          static_cast<std::uint64_t>(static_cast<Wide>(clip.length) * clip.fade_out_length / sum)};
}

float clip_frame_factor(const CompiledClip& clip, const EffectiveFades& fades, std::uint64_t d) {
  float factor = clip.gain;
  if (d < fades.in) {
    const double x = std::min(1.0, (static_cast<double>(d) + 0.5) / static_cast<double>(fades.in));
    factor *= shaped(clip.fade_in_shape, x);
  }
  if (fades.out > 0 && saturating_add(d, fades.out) >= clip.length) {
    const double into = static_cast<double>(d - (clip.length - fades.out)) + 0.5;
    const double x = std::clamp(1.0 - into / static_cast<double>(fades.out), 0.0, 1.0);
    factor *= shaped(clip.fade_out_shape, x);
  }
  return factor;
}

void mix_track_clips(TrackEntry& track, std::uint64_t position, std::uint64_t frames) {
  const std::uint64_t longest = track.longest_clip;
  const std::uint64_t end = saturating_add(position, frames);
  const auto first = std::ranges::partition_point(track.clips, [&](const CompiledClip& clip) {
    return saturating_add(clip.start, longest) <= position;
  });
  const auto last = std::partition_point(first, track.clips.end(), [&](const CompiledClip& clip) {
    return clip.start < end;
  });
  for (auto clip = first; clip != last; ++clip) add_clip(track, *clip, position, frames);
}

}  // namespace sound_app::engine
