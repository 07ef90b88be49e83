// Proves that process, reset, latency and set_param of every kind never allocate,
// lock, wait or write: the calls are counted (base/testing/call_counter.h) while a
// guard is raised around exactly those operations.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/testing/call_counter.h"
#include "dsp/effects/effect_factory.h"
#include "dsp/tests/effect_test_support.h"

namespace sound_app::dsp {
namespace {

namespace realtime = base::testing::realtime;
using realtime::ForbiddenCallGuard;
using session::Effect;
using session::EffectKind;

// A processor that breaks the rule, to show the counter catches it.
class AllocatingProcessor final : public EffectProcessor {
 public:
  void process(ChannelPointers, std::size_t, std::size_t) override {
    scratch_ = std::make_unique<std::vector<float>>(64);
  }
  void reset() override {}
  std::size_t latency() const override { return 0; }
  bool set_param(std::uint32_t, float) override { return false; }

 private:
  std::unique_ptr<std::vector<float>> scratch_;
};

// Blocks of the lengths an engine and an offline pass use, then every parameter
// moved (a pitch change among them), a reset in the middle, and more blocks.
void exercise(EffectProcessor& processor, EffectKind kind, ChannelList& channels) {
  const std::vector<float*> ptrs = testing::pointers(channels);
  const std::size_t frames = channels[0].size();
  const std::size_t lengths[] = {512, 32, 4096, 1, 0, 1500};
  const std::uint32_t params = Effect::param_count(kind);
  const ForbiddenCallGuard guard;
  std::size_t position = 0;
  for (int round = 0; round < 3; ++round) {
    for (const std::size_t length : lengths) {
      const std::size_t end = std::min(frames, position + length);
      processor.process(ptrs, position, end);
      position = end == frames ? 0 : end;
    }
    for (std::uint32_t index = 0; index < params; ++index) {
      const auto range = Effect::param_range(kind, index);
      processor.set_param(index, round == 0 ? range->max : range->min);
      processor.set_param(index, std::numeric_limits<float>::quiet_NaN());
    }
    processor.set_param(params, 1.0F);
    static_cast<void>(processor.latency());
    if (round == 1) {
      processor.reset();
    }
  }
}

TEST(RealtimeProcessors, TheCounterCatchesAnAllocatingProcessor) {
  AllocatingProcessor processor;
  ChannelList channels = testing::noise_channels(1, 8192, 1);
  realtime::reset_counts();
  exercise(processor, EffectKind::Gain, channels);
  EXPECT_GT(realtime::total_count(), 0U);
}

TEST(RealtimeProcessors, EveryKindRunsWithoutForbiddenCalls) {
  for (const EffectKind kind : testing::all_kinds()) {
    for (const std::size_t channel_count : {1U, 2U, 8U}) {
      for (const Effect& effect : {Effect::with_defaults(kind), testing::heavy_effect(kind)}) {
        auto processor = build_effect_processor(effect, 48000, channel_count);
        ChannelList channels = testing::noise_channels(channel_count, 8192, 2);
        realtime::reset_counts();
        exercise(*processor, kind, channels);
        EXPECT_EQ(realtime::total_count(), 0U)
            << Effect::tag_of(kind) << " on " << channel_count
            << " channels: " << realtime::describe_counts();
      }
    }
  }
}

// Rises from 0 to 1 and falls back over `period` steps.
float triangle(std::size_t step, std::size_t period) {
  const std::size_t phase = step % period;
  const std::size_t half = period / 2;
  return static_cast<float>(phase < half ? phase : period - phase) / static_cast<float>(half);
}

// The engine sets an automated insert's parameters every 32 frames: here the
// semitones sweep the whole range up and down while the cents swing from one end
// to the other, at rates from a telephone recording's to a studio's.
TEST(RealtimeProcessors, PitchShiftFollowsAContinuouslyAutomatedPitch) {
  constexpr std::size_t kStep = 32;
  for (const float rate : {8000.0F, 22050.0F, 48000.0F, 192000.0F}) {
    for (const std::size_t channel_count : {1U, 2U}) {
      auto processor = build_effect_processor(Effect::with_defaults(EffectKind::PitchShift), rate,
                                              channel_count);
      ChannelList channels = testing::noise_channels(channel_count, 96000, 4);
      const std::vector<float*> ptrs = testing::pointers(channels);
      const std::size_t steps = channels[0].size() / kStep;
      realtime::reset_counts();
      {
        const ForbiddenCallGuard guard;
        for (std::size_t step = 0; step < steps; ++step) {
          processor->set_param(0, -24.0F + 48.0F * triangle(step, steps));
          processor->set_param(1, -100.0F + 200.0F * triangle(step, 64));
          processor->process(ptrs, step * kStep, (step + 1) * kStep);
        }
      }
      EXPECT_EQ(realtime::total_count(), 0U)
          << rate << " Hz on " << channel_count << " channels: " << realtime::describe_counts();
    }
  }
}

}  // namespace
}  // namespace sound_app::dsp
