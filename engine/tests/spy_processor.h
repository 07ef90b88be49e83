#pragma once

// Effect processors for tests: one that records what it is told, one that only
// delays its input, one that notes the floating-point mode it runs in.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "dsp/effects/effect_processor.h"
#include "engine/flush_denormals.h"

namespace sound_app::engine::testing {

struct SpyLog {
  std::vector<std::pair<std::uint32_t, float>> params;
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  std::size_t resets = 0;
};

class SpyProcessor final : public dsp::EffectProcessor {
 public:
  explicit SpyProcessor(SpyLog& log) : log_(log) {}
  void process(dsp::ChannelPointers, std::size_t start, std::size_t end) override {
    log_.ranges.emplace_back(start, end);
  }
  void reset() override { ++log_.resets; }
  std::size_t latency() const override { return 0; }
  bool set_param(std::uint32_t index, float value) override {
    log_.params.emplace_back(index, value);
    return true;
  }

 private:
  SpyLog& log_;
};

// Delays every channel by a fixed number of frames and says so.
class DelayProcessor final : public dsp::EffectProcessor {
 public:
  DelayProcessor(std::size_t frames, std::size_t channels)
      : rings_(channels, std::vector<float>(frames, 0.0f)) {}
  void process(dsp::ChannelPointers channels, std::size_t start, std::size_t end) override {
    const std::size_t length = rings_[0].size();
    std::size_t index = 0;
    for (std::size_t c = 0; c < channels.size() && c < rings_.size(); ++c) {
      index = index_;
      for (std::size_t i = start; i < end; ++i) {
        std::swap(channels[c][i], rings_[c][index]);
        index = (index + 1) % length;
      }
    }
    index_ = index;
  }
  void reset() override {
    for (auto& ring : rings_) std::fill(ring.begin(), ring.end(), 0.0f);
  }
  std::size_t latency() const override { return rings_[0].size(); }
  bool set_param(std::uint32_t, float) override { return false; }

 private:
  std::vector<std::vector<float>> rings_;
  std::size_t index_ = 0;
};

// Writes `value` over what it is given and notes whether denormals are flushed.
class ModeSpy final : public dsp::EffectProcessor {
 public:
  ModeSpy(float value, std::vector<bool>& modes) : value_(value), modes_(modes) {}
  void process(dsp::ChannelPointers channels, std::size_t start, std::size_t end) override {
    modes_.push_back(flushes_denormals());
    for (float* channel : channels) std::fill(channel + start, channel + end, value_);
  }
  void reset() override {}
  std::size_t latency() const override { return 0; }
  bool set_param(std::uint32_t, float) override { return false; }

 private:
  float value_;
  std::vector<bool>& modes_;
};

}  // namespace sound_app::engine::testing
