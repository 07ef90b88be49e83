/*
 * Brings a buffer to an encoder's channel count and rate in up to two steps, keeping the result in
 * converted_; an unchanged buffer is only pointed to and must outlive the EncoderInput.
 */
#include "audio/export/encoder_input.h"

#include "dsp/resample.h"

namespace sound_app::audio {

std::expected<EncoderInput, base::AudioError> EncoderInput::prepare(const dsp::AudioBuffer& buffer,
                                                                   std::uint32_t rate) {
  EncoderInput input(buffer);
  if (buffer.channels.size() > 2) {
    input.converted_ = buffer.to_stereo();
  }
  if (buffer.sample_rate != rate) {
    // audio() already gives the stereo version here if one was made.
    auto channels = dsp::resample(input.audio(), rate);
    if (!channels) {
      return std::unexpected(std::move(channels).error());
    }
    input.converted_ = dsp::AudioBuffer{std::move(*channels), rate};
  }
  return input;
}

}  // namespace sound_app::audio
