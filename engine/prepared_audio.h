#pragma once

#include <cstdint>
#include <expected>

#include "audio/media_cache.h"
#include "base/audio_error.h"

namespace sound_app::engine {

// A clip's audio at `rate`, stretched by `stretch` and shifted by `pitch`
// semitones. A cached entry is reused; unchanged audio at its own rate is the
// decoded buffer itself; anything else is made (sinc resampling, then the
// stretcher) and entered into `prepared` under its key. Refuses a stretch outside
// 0.1..10 ("stretch out of range") and a pitch beyond ±36 ("pitch out of range"),
// NaN included, and passes resampler and stretcher failures on.
// Whether the clip plays `decoded` unchanged at `rate`, with nothing to make.
bool plays_decoded_audio(const dsp::AudioBuffer& decoded, std::uint32_t rate, double stretch,
                         float pitch);

// What prepare_clip_audio makes when the cache has no entry, without the cache:
// safe to call for several clips at once.
[[nodiscard]] std::expected<audio::SharedAudio, base::AudioError> make_clip_audio(
    const dsp::AudioBuffer& decoded, std::uint32_t rate, double stretch, float pitch);

[[nodiscard]] std::expected<audio::SharedAudio, base::AudioError> prepare_clip_audio(
    audio::MediaCache::Maps& cache, std::uint64_t media_id, const audio::SharedAudio& decoded,
    std::uint32_t rate, double stretch, float pitch);

}  // namespace sound_app::engine
