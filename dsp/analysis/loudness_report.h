#pragma once

#include <expected>
#include <optional>
#include <vector>

#include "base/audio_error.h"
#include "dsp/audio_buffer.h"

namespace sound_app::dsp {

// The loudness and level figures of one buffer.
struct LoudnessReport {
  std::optional<double> integrated_lufs;
  std::optional<double> loudness_range_lu;
  std::optional<double> max_momentary_lufs;
  std::optional<double> max_short_term_lufs;
  std::vector<float> dc_offset;  // mean sample value per channel
  float peak_db = -160.0f;
  float true_peak_dbtp = -160.0f;
  float rms_db = -160.0f;
  float clipped_percent = 0.0f;  // share of samples at or above 0.999 in magnitude

  bool operator==(const LoudnessReport&) const = default;
};

// Measures the EBU R128 figures (through the loudness meter, 100 ms blocks) and the plain
// level figures (channels in parallel). Fails only with the meter's refusal.
[[nodiscard]] std::expected<LoudnessReport, base::AudioError> measure_loudness(
    const AudioBuffer& buffer);

}  // namespace sound_app::dsp
