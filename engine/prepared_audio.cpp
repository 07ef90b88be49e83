/*
 * Turns decoded media into the audio a clip plays: resampled to the wanted rate, then stretched,
 * then shifted in pitch, skipping steps that would change nothing. prepare_clip_audio looks for a
 * stored result first, hands back the decoded audio itself when it already fits, and otherwise
 * keeps what make_clip_audio builds under media, rate, stretch and pitch.
 */
#include "engine/prepared_audio.h"

#include <cmath>
#include <memory>
#include <utility>

#include "base/saturating.h"
#include "dsp/offline/time_stretch.h"
#include "dsp/resample.h"

namespace sound_app::engine {
namespace {

std::unexpected<base::AudioError> refuse(const char* text) {
  return std::unexpected(base::AudioError::invalid_request(text));
}

std::expected<dsp::AudioBuffer, base::AudioError> at_rate(const dsp::AudioBuffer& decoded,
                                                          std::uint32_t rate) {
  if (decoded.sample_rate == rate) return decoded;
  auto channels = dsp::resample(decoded, rate);
  if (!channels) return std::unexpected(std::move(channels.error()));
  return dsp::AudioBuffer{std::move(*channels), rate};
}

}  // namespace

// Compares exactly, so even a stretch of 1.0001 needs audio of its own.
bool plays_decoded_audio(const dsp::AudioBuffer& decoded, std::uint32_t rate, double stretch,
                         float pitch) {
  return stretch == 1.0 && pitch == 0.0f && decoded.sample_rate == rate;
}

std::expected<audio::SharedAudio, base::AudioError> make_clip_audio(
    const dsp::AudioBuffer& decoded, std::uint32_t rate, double stretch, float pitch) {
  auto audio = at_rate(decoded, rate);
  if (!audio) return std::unexpected(std::move(audio.error()));
  if (stretch != 1.0) {
    // The negated form also refuses NaN, which fails both comparisons.
    if (!(stretch >= 0.1 && stretch <= 10.0)) return refuse("stretch out of range");
    // Stretch multiplies length: 48000 frames at 1.5 become 72000.
    const auto frames = base::saturating_round<std::size_t>(stretch * static_cast<double>(audio->frames()));
    audio = dsp::time_stretch_buffer(*audio, frames, 0.0f);
    if (!audio) return std::unexpected(std::move(audio.error()));
  }
  if (pitch != 0.0f) {
    if (!(std::fabs(pitch) <= 36.0f)) return refuse("pitch out of range");
    // Passing the current frame count keeps the length while the pitch changes.
    audio = dsp::time_stretch_buffer(*audio, audio->frames(), pitch);
    if (!audio) return std::unexpected(std::move(audio.error()));
  }
  return std::make_shared<const dsp::AudioBuffer>(std::move(*audio));
}

std::expected<audio::SharedAudio, base::AudioError> prepare_clip_audio(
    audio::MediaCache::Maps& cache, std::uint64_t media_id, const audio::SharedAudio& decoded,
    std::uint32_t rate, double stretch, float pitch) {
  const audio::PreparedKey key{media_id, rate, stretch, pitch};
  if (const auto found = cache.prepared.find(key); found != cache.prepared.end()) {
    return found->second;
  }
  if (plays_decoded_audio(*decoded, rate, stretch, pitch)) return decoded;
  auto made = make_clip_audio(*decoded, rate, stretch, pitch);
  // Failures are not stored, so the next request tries again.
  if (made) cache.prepared.insert_or_assign(key, *made);
  return made;
}

}  // namespace sound_app::engine
