/*
 * Changes level, polarity, wave shape and stereo placement in place, on frames start to end - 1 of
 * the channel buffers. The settings are read during each process call, so a change is heard from
 * the next call on. Of the audio state, only the applied gain and the distortion's filter states
 * carry over between calls; inversion and channel mixing depend on nothing but the current frame.
 */
#include "dsp/effects/basic_processors.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "dsp/effects/effect_math.h"

namespace sound_app::dsp {

// --- Gain --------------------------------------------------------------------

GainProcessor::GainProcessor(const session::Gain& settings)
    : KindProcessor(settings), applied_(target()) {}

float GainProcessor::target() const { return db_to_gain(settings().db); }

void GainProcessor::process(ChannelPointers channels, std::size_t start, std::size_t end) {
  const std::size_t frames = end - start;
  // Taken once, ahead of the channel loop, so that all channels get the same gain at the same
  // frame; the ramp is indexed from 0, not from start.
  const LinearRamp::Block ramp = applied_.ramp_to(target(), frames);
  for (float* samples : channels) {
    for (std::size_t i = 0; i < frames; ++i) {
      samples[start + i] *= ramp.at(i);
    }
  }
}

// --- Invert ------------------------------------------------------------------

void InvertProcessor::process(ChannelPointers channels, std::size_t start, std::size_t end) {
  if (!settings().on) {
    return;
  }
  for (float* samples : channels) {
    for (std::size_t i = start; i < end; ++i) {
      // Flipping only the top bit negates exactly, without rounding: 0.5 becomes -0.5, and a
      // second pass restores the input.
      samples[i] = std::bit_cast<float>(std::bit_cast<std::uint32_t>(samples[i]) ^ 0x80000000U);
    }
  }
}

// --- Distortion --------------------------------------------------------------

DistortionProcessor::DistortionProcessor(const session::Distortion& settings, float rate)
    : KindProcessor(settings), rate_(rate) {}

void DistortionProcessor::process(ChannelPointers channels, std::size_t start, std::size_t end) {
  const session::Distortion& s = settings();
  const float drive = std::pow(10.0F, clamp_low_high(s.drive_db, 0.0F, 40.0F) / 20.0F);
  // Undoes the level change of the drive: a sample of 1.0 leaves the shaper at 0.7 whatever the
  // drive is.
  const float norm = 1.0F / std::max(std::tanh(drive), 0.1F);
  const float tone = clamp_low_high(s.tone_hz, 200.0F, 0.45F * rate_);
  const float pole = std::exp(-2.0F * std::numbers::pi_v<float> * tone / rate_);
  const float mix = clamp_low_high(s.mix, 0.0F, 1.0F);
  const std::size_t count = std::min(channels.size(), kMaxEffectChannels);
  for (std::size_t c = 0; c < count; ++c) {
    float* samples = channels[c];
    // Worked on in a local and stored back after the loop, so the filter runs on smoothly across
    // calls. Channels past the eighth have no state and stay untouched.
    float state = tone_states_[c];
    for (std::size_t i = start; i < end; ++i) {
      const float shaped = std::tanh(samples[i] * drive) * norm * 0.7F;
      state = state * pole + shaped * (1.0F - pole);
      samples[i] = mix * state + (1.0F - mix) * samples[i];
    }
    tone_states_[c] = state;
  }
}

// --- Channel mixer -----------------------------------------------------------

void ChannelMixerProcessor::process(ChannelPointers channels, std::size_t start,
                                    std::size_t end) {
  if (channels.size() < 2) {
    return;
  }
  const session::ChannelMixer& s = settings();
  const float width = clamp_low_high(s.width, 0.0F, 2.0F);
  float* left = channels[0];
  float* right = channels[1];
  for (std::size_t i = start; i < end; ++i) {
    // Both inputs are copied before either is written; Swap would otherwise read an overwritten
    // sample.
    const float l = left[i];
    const float r = right[i];
    const float mid = (l + r) / 2.0F;
    switch (s.mode) {
      case session::MixerMode::MixToMono:
        left[i] = mid;
        right[i] = mid;
        break;
      case session::MixerMode::Swap:
        left[i] = r;
        right[i] = l;
        break;
      case session::MixerMode::LeftOnly:
        right[i] = l;
        break;
      case session::MixerMode::RightOnly:
        left[i] = r;
        break;
      case session::MixerMode::Width: {
        // Width 0 gives mono, 1 gives back the input, 2 doubles the difference: l = 1, r = 0 then
        // becomes 1.5 and -0.5, so peaks can grow.
        const float side = (l - r) / 2.0F * width;
        left[i] = mid + side;
        right[i] = mid - side;
        break;
      }
    }
  }
}

}  // namespace sound_app::dsp
