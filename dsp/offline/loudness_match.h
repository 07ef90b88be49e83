#pragma once

#include <expected>
#include <optional>

#include "base/audio_error.h"
#include "dsp/analysis/loudness_meter.h"
#include "dsp/audio_buffer.h"

namespace sound_app::dsp {

// A meter fed every frame of every channel, in blocks of one second at 48 kHz. Fails
// "no channels" or with the meter's refusal.
[[nodiscard]] std::expected<LoudnessMeter, base::AudioError> loudness_meter_of(
    const AudioBuffer& buffer, MeterReadings readings);

// The highest of every channel's sample and true peak, in dBFS (-160 for silence). Fails
// "no channels" or with the meter's refusal.
[[nodiscard]] std::expected<float, base::AudioError> peak_db_of_meter(const AudioBuffer& buffer);

struct LoudnessGain {
  bool applied = false;
  float gain_db = 0.0f;  // the change made, when applied

  bool operator==(const LoudnessGain&) const = default;
};

// Scales the buffer to the integrated loudness `target_lufs`. Audio without a measurable
// loudness (silence) is left as it is and reports `applied` false.
[[nodiscard]] std::expected<LoudnessGain, base::AudioError> normalize_loudness(AudioBuffer& buffer,
                                                                               double target_lufs);

// Brings the buffer to `target_lufs` while its peaks stay at or under `ceiling_db`: after
// normalising, at most three rounds of a look-ahead limiter with make-up gain, then a plain
// scaling down when a peak is still above the ceiling. Returns the loudness measured at
// the end, or nothing when there is none (the buffer is then unchanged).
[[nodiscard]] std::expected<std::optional<double>, base::AudioError> apply_loudness_match(
    AudioBuffer& buffer, double target_lufs, double ceiling_db);

}  // namespace sound_app::dsp
