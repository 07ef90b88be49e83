#pragma once

// Gain, polarity inversion, distortion and the channel mixer: memoryless or
// nearly so.

#include <array>
#include <cstddef>

#include "dsp/effects/biquad.h"
#include "dsp/effects/kind_processor.h"
#include "dsp/effects/smoothed_value.h"

namespace sound_app::dsp {

// Works on every channel passed. A gain change ramps linearly over the next call,
// ending exactly at the new gain.
class GainProcessor final : public KindProcessor<session::Gain> {
 public:
  explicit GainProcessor(const session::Gain& settings);
  void process(ChannelPointers channels, std::size_t start, std::size_t end) override;
  // The applied gain jumps to the target.
  void reset() override { applied_.jump_to(target()); }

 private:
  float target() const;

  LinearRamp applied_;
};

// Flips the sign bit of every sample of every channel passed while switched on.
class InvertProcessor final : public KindProcessor<session::Invert> {
 public:
  using KindProcessor::KindProcessor;
  void process(ChannelPointers channels, std::size_t start, std::size_t end) override;
  void reset() override {}
};

// tanh waveshaping followed by a one-pole tone filter, mixed with the dry signal.
class DistortionProcessor final : public KindProcessor<session::Distortion> {
 public:
  DistortionProcessor(const session::Distortion& settings, float rate);
  void process(ChannelPointers channels, std::size_t start, std::size_t end) override;
  void reset() override { tone_states_ = {}; }

 private:
  float rate_;
  std::array<float, kMaxEffectChannels> tone_states_{};
};

// Rewrites channels 0 and 1 (mono sum, swap, one side on both, or width); needs two
// channels and leaves the rest alone.
class ChannelMixerProcessor final : public KindProcessor<session::ChannelMixer> {
 public:
  using KindProcessor::KindProcessor;
  void process(ChannelPointers channels, std::size_t start, std::size_t end) override;
  void reset() override {}
};

}  // namespace sound_app::dsp
