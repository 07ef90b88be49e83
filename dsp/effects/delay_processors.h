#pragma once

// The kinds built on delay lines (reverb, echo, chorus and flanger) and the
// all-pass phaser. All lines are sized at construction for the largest setting.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dsp/effects/biquad.h"
#include "dsp/effects/delay_line.h"
#include "dsp/effects/kind_processor.h"

namespace sound_app::dsp {

// Eight damped lines mixed through a Hadamard feedback matrix, fed from a mono
// pre-delay line; works on channels 0 and 1 only.
class ReverbProcessor final : public KindProcessor<session::Reverb> {
 public:
  ReverbProcessor(const session::Reverb& settings, float rate);
  void process(ChannelPointers channels, std::size_t start, std::size_t end) override;
  void reset() override;

 private:
  static constexpr std::size_t kLines = 8;
  struct Line {
    explicit Line(std::size_t length) : cells(length) {}
    DelayLine cells;
    float damping_state = 0.0F;
    float delay = 0.0F;  // dk, in frames
    float gain = 0.0F;   // gk
  };
  // Scales the lines' delays and gains to the room size.
  void settings_changed() override;

  float rate_;
  float frames_per_ms_;
  std::vector<Line> lines_;
  DelayLine predelay_;
};

// One line per channel (the built channel count); optional ping-pong on two.
class EchoProcessor final : public KindProcessor<session::Echo> {
 public:
  EchoProcessor(const session::Echo& settings, float rate, std::size_t channels);
  void process(ChannelPointers channels, std::size_t start, std::size_t end) override;
  void reset() override;

  std::size_t line_count() const { return lines_.size(); }

 private:
  float rate_;
  std::vector<DelayLine> lines_;
};

// Chorus (up to six voices around 20 ms) and flanger (one voice around 1 ms with
// feedback) on one line per channel, swept by one sine LFO.
// The settings hold either a Chorus or a Flanger record.
class ModulatedDelayProcessor final : public SettingsProcessor {
 public:
  ModulatedDelayProcessor(const session::Chorus& settings, float rate, std::size_t channels);
  ModulatedDelayProcessor(const session::Flanger& settings, float rate, std::size_t channels);
  void process(ChannelPointers channels, std::size_t start, std::size_t end) override;
  void reset() override;

 private:
  struct Sweep;
  ModulatedDelayProcessor(const session::Effect& settings, float rate, std::size_t channels);
  Sweep current_sweep() const;

  float rate_;
  std::vector<DelayLine> lines_;
  std::array<float, kMaxEffectChannels> feedback_{};
  double phase_ = 0.0;
};

// Up to twelve first-order all-pass stages whose corner sweeps 200 to 2000 Hz. The
// coefficient is updated every 16 frames counted from the start of each call.
class PhaserProcessor final : public KindProcessor<session::Phaser> {
 public:
  PhaserProcessor(const session::Phaser& settings, float rate);
  void process(ChannelPointers channels, std::size_t start, std::size_t end) override;
  void reset() override;

 private:
  static constexpr std::size_t kMaxStages = 12;
  static constexpr std::size_t kUpdateInterval = 16;

  float rate_;
  std::array<std::array<float, kMaxStages>, kMaxEffectChannels> stages_{};
  std::array<float, kMaxEffectChannels> feedback_{};
  double phase_ = 0.0;
  float coefficient_ = 0.0F;
};

}  // namespace sound_app::dsp
