/*
 * Measures a buffer's loudness and peaks with a block-fed meter, and uses the readings to bring
 * the buffer to a target in place. Matching first applies one plain gain, then alternates limiting
 * and make-up gain, and measures afresh after each change instead of predicting the result. Meter
 * errors are handed up unchanged, and by then the buffer may already have been altered.
 */
#include "dsp/offline/loudness_match.h"

#include <algorithm>
#include <cmath>

#include "dsp/analysis/decibels.h"
#include "dsp/offline/effect_offline.h"
#include "session/effect.h"

namespace sound_app::dsp {
namespace {

constexpr std::size_t kMeterBlock = 48000;
constexpr int kLimiterRounds = 3;

void scale(AudioBuffer& buffer, float factor) {
  for (auto& channel : buffer.channels) {
    for (float& sample : channel) sample *= factor;
  }
}

// The two layers mean different things: an error is a refusal by the meter, an empty value is
// audio with no measurable loudness.
std::expected<std::optional<double>, base::AudioError> integrated_of(const AudioBuffer& buffer) {
  auto meter = loudness_meter_of(buffer, MeterReadings::Integrated);
  if (!meter) return std::unexpected(meter.error());
  return meter->integrated();
}

}  // namespace

std::expected<LoudnessMeter, base::AudioError> loudness_meter_of(const AudioBuffer& buffer,
                                                                 MeterReadings readings) {
  if (buffer.channels.empty()) {
    return std::unexpected(base::AudioError::invalid_request("no channels"));
  }
  auto meter = LoudnessMeter::create(buffer.channels.size(), buffer.sample_rate, readings);
  if (!meter) return meter;
  const std::size_t frames = buffer.frames();
  for (std::size_t start = 0; start < frames; start += kMeterBlock) {
    if (auto fed = meter->add_frames(buffer.channels, start, std::min(start + kMeterBlock, frames));
        !fed) {
      return std::unexpected(fed.error());
    }
  }
  return meter;
}

std::expected<float, base::AudioError> peak_db_of_meter(const AudioBuffer& buffer) {
  auto peaks = channel_peaks(buffer);
  if (!peaks) return std::unexpected(peaks.error());
  double peak = 0.0;
  for (const double channel : *peaks) peak = std::fmax(peak, channel);
  return level_db(static_cast<float>(peak));
}

std::expected<LoudnessGain, base::AudioError> normalize_loudness(AudioBuffer& buffer,
                                                                 double target_lufs) {
  auto loudness = integrated_of(buffer);
  if (!loudness) return std::unexpected(loudness.error());
  if (!*loudness) return LoudnessGain{};
  // A buffer at -20 LUFS with a target of -16 gets +4 dB. Peaks rise by the same amount, which is
  // why apply_loudness_match checks them afterwards.
  const float gain_db = static_cast<float>(target_lufs - **loudness);
  scale(buffer, gain_of_db(gain_db));
  return LoudnessGain{true, gain_db};
}

std::expected<std::optional<double>, base::AudioError> apply_loudness_match(AudioBuffer& buffer,
                                                                            double target_lufs,
                                                                            double ceiling_db) {
  auto normalized = normalize_loudness(buffer, target_lufs);
  if (!normalized) return std::unexpected(normalized.error());
  if (!normalized->applied) return std::optional<double>{};

  const float ceiling = static_cast<float>(ceiling_db);
  // Only the limiter's own ceiling is lowered from round to round; the checks keep using the
  // requested one.
  float limiter_ceiling = ceiling;
  for (int round = 0; round < kLimiterRounds; ++round) {
    auto peak = peak_db_of_meter(buffer);
    if (!peak) return std::unexpected(peak.error());
    // An overshoot of up to 0.05 dB is not worth another limiter round; the final scaling removes
    // it.
    if (static_cast<double>(*peak) <= ceiling_db + 0.05) break;

    apply_effect_offline(buffer, session::Limiter{limiter_ceiling, 0.0f, 80.0f}, 0,
                         buffer.frames(), std::nullopt);
    auto limited_peak = peak_db_of_meter(buffer);
    if (!limited_peak) return std::unexpected(limited_peak.error());
    // With a ceiling of -1 dB and a limited peak of -0.7, the step is 0.3 + 0.1, so the next round
    // limits at -1.4. The extra 0.1 lowers the ceiling even without an overshoot, leaving room for
    // the make-up gain.
    const float step = std::fmax(*limited_peak - ceiling, 0.0f) + 0.1f;

    auto loudness = integrated_of(buffer);
    if (!loudness) return std::unexpected(loudness.error());
    if (*loudness) {
      const float shortfall = static_cast<float>(target_lufs - **loudness);
      // Make-up gain only raises the level, by at most 1 dB a round, and it lifts the peaks too,
      // so the loop has to test them again.
      if (shortfall > 0.0f) scale(buffer, gain_of_db(std::fmin(shortfall, 1.0f)));
    }
    limiter_ceiling -= step;
  }

  auto peak = peak_db_of_meter(buffer);
  if (!peak) return std::unexpected(peak.error());
  // The ceiling wins over the loudness here: this scaling can leave the result below the target,
  // so the loudness is measured once more for the return value.
  if (static_cast<double>(*peak) > ceiling_db) scale(buffer, gain_of_db(ceiling - *peak));
  return integrated_of(buffer);
}

}  // namespace sound_app::dsp
