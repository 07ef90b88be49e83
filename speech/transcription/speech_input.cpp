/*
 * Prepares a range of sound for the recogniser: clamp, mix to one channel, resample, with errors
 * from the buffer or the conversion passed on unchanged. The other two functions let a caller
 * refuse input early, by its converted length before mixing or by its level afterwards.
 */
#include "speech/transcription/speech_input.h"

#include <algorithm>
#include <cmath>

#include "dsp/resample.h"
#include "speech/recogniser/speech_model.h"

namespace ml::speech {
namespace {

constexpr float kSilenceLevel = 0.0001F;

std::vector<float> mono_mix(const sound_app::dsp::AudioBuffer& audio, SampleRange range) {
  std::vector<float> mono(range.end - range.start, 0.0F);
  for (const std::vector<float>& channel : audio.channels) {
    const float* from = channel.data() + range.start;
    for (std::size_t i = 0; i < mono.size(); ++i) {
      mono[i] += from[i];
    }
  }
  // At least 1, so a buffer without channels does not divide by zero.
  const auto count = static_cast<float>(std::max<std::size_t>(audio.channels.size(), 1));
  for (float& sample : mono) {
    sample /= count;
  }
  return mono;
}

}  // namespace

std::expected<std::vector<float>, base::AudioError> speech_input(const sound_app::dsp::AudioBuffer& audio,
                                                                  SampleRange range) {
  range.end = std::min<std::uint64_t>(range.end, audio.frames());
  // The end is clamped first and the start to it, so the length cannot wrap below zero: 500 to 900
  // in 300 frames becomes the empty range 300 to 300.
  range.start = std::min(range.start, range.end);
  // Built in place: a braced list would copy the mix.
  sound_app::dsp::ChannelList channels;
  channels.push_back(mono_mix(audio, range));
  auto mono = sound_app::dsp::AudioBuffer::create(std::move(channels), audio.sample_rate);
  if (!mono) {
    return std::unexpected(mono.error());
  }
  auto converted = sound_app::dsp::resample(*mono, kSpeechRate);
  if (!converted) {
    return std::unexpected(converted.error());
  }
  return std::move(converted->front());
}

// An empty span counts as silent.
bool near_silent(std::span<const float> samples) {
  return std::ranges::all_of(samples, [](float sample) { return std::fabs(sample) < kSilenceLevel; });
}

std::uint64_t speech_rate_length(std::uint64_t frames, std::uint32_t rate) {
  // Multiplying in floating point avoids 64-bit wraparound. 1000 frames at 44100 give 362.8,
  // rounded to 363.
  const long double exact = static_cast<long double>(frames) * kSpeechRate / rate;
  return static_cast<std::uint64_t>(std::llround(exact));
}

}  // namespace ml::speech
