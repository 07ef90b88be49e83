#pragma once

// What the recogniser hears of a sound file: a range of it mixed to mono and brought to
// 16 kHz, and whether that is too quiet to hold speech.

#include <cstdint>
#include <expected>
#include <span>
#include <vector>

#include "base/audio_error.h"
#include "dsp/audio_buffer.h"

namespace ml::speech {

struct SampleRange {
  std::uint64_t start = 0;
  std::uint64_t end = 0;  // excluded
};

// The channels' mean over the range (clamped to the buffer), converted to 16 kHz.
[[nodiscard]] std::expected<std::vector<float>, base::AudioError> speech_input(
    const sound_app::dsp::AudioBuffer& audio, SampleRange range);

// Whether every sample is below 0.0001 in size; a sample that is not a number counts as loud.
bool near_silent(std::span<const float> samples);

// The number of 16 kHz samples a conversion of `frames` at `rate` (above 0) writes.
std::uint64_t speech_rate_length(std::uint64_t frames, std::uint32_t rate);

}  // namespace ml::speech
