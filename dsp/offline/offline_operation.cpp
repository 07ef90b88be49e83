/*
 * Applies one offline operation to a buffer by visiting its settings variant, with one call
 * operator for each settings record. Simple edits work directly on the samples, while stretching,
 * transposing and speed changes build new channels and move them in only on success. The range
 * checks in those three come before any work, so a refusal leaves the buffer as it was. A new
 * alternative in the variant does not compile until it gets an operator here.
 */
#include "dsp/offline/offline_operation.h"

#include <algorithm>
#include <cmath>

#include "dsp/analysis/decibels.h"
#include "dsp/noise/declick.h"
#include "dsp/noise/spectral_noise_reduction.h"
#include "dsp/offline/fades.h"
#include "dsp/offline/loudness_match.h"
#include "dsp/offline/shorten_silences.h"
#include "dsp/offline/time_stretch.h"
#include "dsp/resample.h"

namespace sound_app::dsp {
namespace {

using Result = std::expected<void, base::AudioError>;

base::AudioError refused(const char* text) { return base::AudioError::invalid_request(text); }

// The largest magnitude of any sample; NaN samples are skipped.
float peak_of(const AudioBuffer& buffer) {
  float peak = 0.0f;
  for (const auto& channel : buffer.channels) {
    for (const float x : channel) peak = std::fmax(peak, std::fabs(x));
  }
  return peak;
}

void scale(AudioBuffer& buffer, float factor) {
  for (auto& channel : buffer.channels) {
    for (float& x : channel) x *= factor;
  }
}

// Frames * ratio rounded half away from zero, saturating.
std::size_t scaled_length(std::size_t frames, double ratio) {
  // For example, 44101 frames at ratio 0.5 give 22050.5, rounded to 22051. The limit lies just
  // below 2^64, beyond which the cast would be undefined.
  const double length = std::round(static_cast<double>(frames) * ratio);
  return length < 1.8e19 ? static_cast<std::size_t>(length) : ~std::size_t{0};
}

// Takes over the channels but not the rate, which time_stretch_buffer leaves equal to the input's.
// On an error the buffer is untouched.
Result replace_with(AudioBuffer& buffer, std::expected<AudioBuffer, base::AudioError> result) {
  if (!result) return std::unexpected(result.error());
  buffer.channels = std::move(result->channels);
  return {};
}

// Each settings record, carried out on the buffer.
struct Dispatch {
  // Held by reference, so the const call operators can still change the caller's audio.
  AudioBuffer& buffer;
  // Borrowed and possibly null; only NoiseReduction reads it.
  const NoiseProfile* noise_profile;

  Result operator()(const OfflineOp::PeakNormalize& op) const {
    const float peak = peak_of(buffer);
    // Silence has no peak to scale from, and the division below would be by zero.
    if (!(peak > 0.0f)) return {};
    // Targets above 0 dBFS count as 0. A peak of 0.5 with a target of -1 dB gives a factor of
    // 0.891 / 0.5, about 1.78.
    scale(buffer, gain_of_db(std::fmin(op.target_db, 0.0f)) / peak);
    return {};
  }

  Result operator()(const OfflineOp::LoudnessNormalize& op) const {
    // Audio without measurable loudness counts as success and stays unchanged; the gain is not
    // passed on.
    auto normalized = normalize_loudness(buffer, op.target_lufs);
    if (!normalized) return std::unexpected(normalized.error());
    return {};
  }

  Result operator()(const OfflineOp::MatchLoudness& op) const {
    auto matched = apply_loudness_match(buffer, op.target_lufs, op.ceiling_db);
    if (!matched) return std::unexpected(matched.error());
    return {};
  }

  Result operator()(const OfflineOp::FadeIn& op) const {
    fade_in(buffer, op.shape);
    return {};
  }

  Result operator()(const OfflineOp::FadeOut& op) const {
    fade_out(buffer, op.shape);
    return {};
  }

  Result operator()(const OfflineOp::Reverse&) const {
    for (auto& channel : buffer.channels) std::reverse(channel.begin(), channel.end());
    return {};
  }

  Result operator()(const OfflineOp::Stretch& op) const {
    const double ratio = static_cast<double>(op.percent) / 100.0;
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(ratio >= 0.1 && ratio <= 10.0)) return std::unexpected(refused("stretch out of range"));
    const std::size_t frames = buffer.channels.empty() ? 0 : scaled_length(buffer.frames(), ratio);
    return replace_with(buffer, time_stretch_buffer(buffer, frames, 0.0f));
  }

  Result operator()(const OfflineOp::Transpose& op) const {
    // time_stretch_buffer would clamp a larger shift to 36 semitones without an error, so the
    // refusal has to happen here.
    if (!(std::fabs(op.semitones) <= 36.0f)) return std::unexpected(refused("pitch out of range"));
    return replace_with(buffer, time_stretch_buffer(buffer, buffer.frames(), op.semitones));
  }

  Result operator()(const OfflineOp::Speed& op) const {
    const double ratio = static_cast<double>(op.percent) / 100.0;
    // NaN is refused too: it would drive the conversion rate to 1 Hz.
    if (!(ratio >= 0.05 && ratio <= 20.0)) return std::unexpected(refused("speed out of range"));
    // Speed works by resampling to another rate while the buffer keeps its old one. At 200 per
    // cent, 48000 Hz audio is converted to 24000 Hz, so it has half the frames and plays twice as
    // fast and an octave higher.
    const double rate = std::round(static_cast<double>(buffer.sample_rate) / ratio);
    // A low sample rate at high speed can round to 0; the clamp makes that 1 Hz and keeps the cast
    // in range.
    const auto target = static_cast<std::uint32_t>(std::clamp(rate, 1.0, 4294967295.0));
    auto converted = resample(buffer, target);
    if (!converted) return std::unexpected(converted.error());
    buffer.channels = std::move(*converted);
    return {};
  }

  Result operator()(const OfflineOp::ShortenSilences& op) const {
    shorten_silences(buffer, op.silence_db, op.min_silence_ms, op.keep_ms);
    return {};
  }

  Result operator()(const OfflineOp::NoiseReduction& op) const {
    if (noise_profile == nullptr) return std::unexpected(refused("learn a noise profile first"));
    // A 2048-point transform has 2048 / 2 + 1 = 1025 bins. Both fields are checked, since nothing
    // in NoiseProfile ties them together.
    if (noise_profile->size != 2048 || noise_profile->magnitudes.size() != 1025) {
      return std::unexpected(refused("the noise profile does not fit"));
    }
    return reduce_noise(buffer, op.reduction_db, op.sensitivity, op.smoothing,
                        ProfileFloor(noise_profile->magnitudes), 0.0f);
  }

  Result operator()(const OfflineOp::AdaptiveNoiseReduction& op) const {
    return reduce_noise_adaptive(buffer, op.reduction_db, op.sensitivity, op.smoothing, 0.0f);
  }

  Result operator()(const OfflineOp::HissReduction& op) const {
    return reduce_noise_adaptive(buffer, op.reduction_db, op.sensitivity, op.smoothing,
                                 op.from_hz);
  }

  Result operator()(const OfflineOp::DeClick& op) const {
    const float sensitivity = std::fmin(std::fmax(op.sensitivity, 1.0f), 10.0f);
    // The scale is inverted: sensitivity 1 passes 13, and 10 passes 4.
    declick_channels(buffer, 14.0f - sensitivity);
    return {};
  }

  Result operator()(const OfflineOp::DeClip& op) const {
    const float peak = peak_of(buffer);
    if (!(peak > 0.0f)) return {};
    // The level is relative to the buffer's own peak: 0.9 with a peak of 0.8 gives 0.72.
    declip_channels(buffer, std::fmin(std::fmax(op.level, 0.5f), 1.0f) * peak);
    // Has to follow the declipping, because scaling first would move the samples away from the
    // threshold just derived. The sign of lower_db does not matter: 3 and -3 both lower by 3 dB.
    scale(buffer, gain_of_db(-std::fabs(op.lower_db)));
    return {};
  }
};

}  // namespace

std::expected<void, base::AudioError> apply_offline_operation(
    AudioBuffer& buffer, const OfflineOp& op, const NoiseProfile* noise_profile) {
  return std::visit(Dispatch{buffer, noise_profile}, op.settings);
}

}  // namespace sound_app::dsp
