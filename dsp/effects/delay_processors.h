#pragma once

// The kinds built on delay lines (reverb, echo, chorus and flanger) and the
// all-pass phaser. All lines are sized at construction for the largest setting.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dsp/effects/biquad.h"
#include "dsp/effects/delay_line.h"
#include "dsp/effects/effect_processor.h"
#include "dsp/effects/kind_settings.h"

namespace sound_app::dsp {

// Eight damped lines mixed through a Hadamard feedback matrix, fed from a mono
// pre-delay line; works on channels 0 and 1 only.
class ReverbProcessor final : public EffectProcessor {
 public:
  ReverbProcessor(const session::Reverb& settings, float rate);
  void process(ChannelPointers channels, std::size_t start, std::size_t end) override;
  void reset() override;
  std::size_t latency() const override { return 0; }
  bool set_param(std::uint32_t index, float value) override;

 private:
  static constexpr std::size_t kLines = 8;
  struct Line {
    explicit Line(std::size_t length) : cells(length) {}
    DelayLine cells;
    float damping_state = 0.0F;
    float delay = 0.0F;  // dk, in frames
    float gain = 0.0F;   // gk
  };
  void scale_room();

  KindSettings<session::Reverb> settings_;
  float rate_;
  float frames_per_ms_;
  std::vector<Line> lines_;
  DelayLine predelay_;
};

// One line per channel (the built channel count); optional ping-pong on two.
class EchoProcessor final : public EffectProcessor {
 public:
  EchoProcessor(const session::Echo& settings, float rate, std::size_t channels);
  void process(ChannelPointers channels, std::size_t start, std::size_t end) override;
  void reset() override;
  std::size_t latency() const override { return 0; }
  bool set_param(std::uint32_t index, float value) override { return settings_.set(index, value); }

  std::size_t line_count() const { return lines_.size(); }

 private:
  KindSettings<session::Echo> settings_;
  float rate_;
  std::vector<DelayLine> lines_;
};

// Chorus (up to six voices around 20 ms) and flanger (one voice around 1 ms with
// feedback) on one line per channel, swept by one sine LFO.
class ModulatedDelayProcessor final : public EffectProcessor {
 public:
  ModulatedDelayProcessor(const session::Chorus& settings, float rate, std::size_t channels);
  ModulatedDelayProcessor(const session::Flanger& settings, float rate, std::size_t channels);
  void process(ChannelPointers channels, std::size_t start, std::size_t end) override;
  void reset() override;
  std::size_t latency() const override { return 0; }
  bool set_param(std::uint32_t index, float value) override {
    return settings_.set_param(index, value);
  }

 private:
  struct Sweep;
  ModulatedDelayProcessor(const session::Effect& settings, float rate, std::size_t channels);
  Sweep current_sweep() const;

  // Holds either a Chorus or a Flanger record.
  session::Effect settings_;
  float rate_;
  std::vector<DelayLine> lines_;
  std::array<float, kMaxEffectChannels> feedback_{};
  double phase_ = 0.0;
};

// Up to twelve first-order all-pass stages whose corner sweeps 200 to 2000 Hz. The
// coefficient is updated every 16 frames counted from the start of each call.
class PhaserProcessor final : public EffectProcessor {
 public:
  PhaserProcessor(const session::Phaser& settings, float rate);
  void process(ChannelPointers channels, std::size_t start, std::size_t end) override;
  void reset() override;
  std::size_t latency() const override { return 0; }
  bool set_param(std::uint32_t index, float value) override { return settings_.set(index, value); }

 private:
  static constexpr std::size_t kMaxStages = 12;
  static constexpr std::size_t kUpdateInterval = 16;

  KindSettings<session::Phaser> settings_;
  float rate_;
  std::array<std::array<float, kMaxStages>, kMaxEffectChannels> stages_{};
  std::array<float, kMaxEffectChannels> feedback_{};
  double phase_ = 0.0;
  float coefficient_ = 0.0F;
};

}  // namespace sound_app::dsp
