#pragma once

#include <cstdint>
#include <expected>
#include <optional>

#include "base/audio_error.h"
#include "dsp/audio_buffer.h"

namespace sound_app::audio {

// A buffer as a lossy encoder takes it: at most two channels (the first two of
// a wider buffer) at one sample rate. Refers to the caller's buffer when
// nothing has to change, so the samples are not copied.
class EncoderInput {
 public:
  // Fails with the resampler's error.
  [[nodiscard]] static std::expected<EncoderInput, base::AudioError> prepare(const dsp::AudioBuffer& buffer,
                                                                             std::uint32_t rate);

  const dsp::AudioBuffer& audio() const { return converted_ ? *converted_ : *original_; }

 private:
  explicit EncoderInput(const dsp::AudioBuffer& original) : original_(&original) {}

  const dsp::AudioBuffer* original_;
  std::optional<dsp::AudioBuffer> converted_;
};

}  // namespace sound_app::audio
