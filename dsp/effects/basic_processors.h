#pragma once

// Gain, polarity inversion, distortion and the channel mixer: memoryless or
// nearly so.

#include <array>
#include <cstddef>
#include <cstdint>

#include "dsp/effects/biquad.h"
#include "dsp/effects/effect_processor.h"
#include "dsp/effects/kind_settings.h"

namespace sound_app::dsp {

// Works on every channel passed. A gain change ramps linearly over the next call,
// ending exactly at the new gain.
class GainProcessor final : public EffectProcessor {
 public:
  explicit GainProcessor(const session::Gain& settings);
  void process(ChannelPointers channels, std::size_t start, std::size_t end) override;
  // The applied gain jumps to the target.
  void reset() override { applied_ = target(); }
  std::size_t latency() const override { return 0; }
  bool set_param(std::uint32_t index, float value) override { return settings_.set(index, value); }

 private:
  float target() const;

  KindSettings<session::Gain> settings_;
  float applied_;
};

// Flips the sign bit of every sample of every channel passed while switched on.
class InvertProcessor final : public EffectProcessor {
 public:
  explicit InvertProcessor(const session::Invert& settings) : settings_(settings) {}
  void process(ChannelPointers channels, std::size_t start, std::size_t end) override;
  void reset() override {}
  std::size_t latency() const override { return 0; }
  bool set_param(std::uint32_t index, float value) override { return settings_.set(index, value); }

 private:
  KindSettings<session::Invert> settings_;
};

// tanh waveshaping followed by a one-pole tone filter, mixed with the dry signal.
class DistortionProcessor final : public EffectProcessor {
 public:
  DistortionProcessor(const session::Distortion& settings, float rate);
  void process(ChannelPointers channels, std::size_t start, std::size_t end) override;
  void reset() override { tone_states_ = {}; }
  std::size_t latency() const override { return 0; }
  bool set_param(std::uint32_t index, float value) override { return settings_.set(index, value); }

 private:
  KindSettings<session::Distortion> settings_;
  float rate_;
  std::array<float, kMaxEffectChannels> tone_states_{};
};

// Rewrites channels 0 and 1 (mono sum, swap, one side on both, or width); needs two
// channels and leaves the rest alone.
class ChannelMixerProcessor final : public EffectProcessor {
 public:
  explicit ChannelMixerProcessor(const session::ChannelMixer& settings) : settings_(settings) {}
  void process(ChannelPointers channels, std::size_t start, std::size_t end) override;
  void reset() override {}
  std::size_t latency() const override { return 0; }
  bool set_param(std::uint32_t index, float value) override { return settings_.set(index, value); }

 private:
  KindSettings<session::ChannelMixer> settings_;
};

}  // namespace sound_app::dsp
