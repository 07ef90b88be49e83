// Properties every processor kind must keep: block-size independence (with its
// three stated exceptions), finite output from finite input at any rate and
// channel count, and the channel limits.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "dsp/effects/effect_factory.h"
#include "dsp/tests/effect_test_support.h"

namespace sound_app::dsp {
namespace {

using session::Effect;
using session::EffectKind;
using testing::all_kinds;
using testing::heavy_effect;

std::string kind_name(EffectKind kind) { return std::string(Effect::tag_of(kind)); }

// These two kinds work in steps counted from the start of a call, so the split changes their
// output. Gain, the third exception, depends on the split only after a parameter change, so it
// stays in the random test.
bool has_per_block_step(EffectKind kind) {
  return kind == EffectKind::Phaser || kind == EffectKind::PitchShift;
}

std::vector<std::size_t> random_lengths(std::uint32_t seed, std::size_t total) {
  std::mt19937 generator(seed);
  // Zero is a possible length, so empty calls are tested too.
  std::uniform_int_distribution<std::size_t> length(0, 700);
  std::vector<std::size_t> lengths;
  // The loop ends once the sum reaches total, which it can pass by up to 699 frames.
  for (std::size_t sum = 0; sum < total;) {
    lengths.push_back(length(generator));
    sum += lengths.back();
  }
  return lengths;
}

TEST(ProcessorBlockSplit, RandomSplitsMatchOneCallBitForBit) {
  constexpr std::size_t kFrames = 6000;
  for (const EffectKind kind : all_kinds()) {
    if (has_per_block_step(kind)) {
      continue;
    }
    // Defaults alone could leave an effect close to neutral, so a stronger setting is run as well.
    for (const Effect& effect : {Effect::with_defaults(kind), heavy_effect(kind)}) {
      for (std::uint32_t seed = 1; seed <= 3; ++seed) {
        ChannelList whole = testing::noise_channels(2, kFrames, seed);
        ChannelList split = whole;
        // Two processors are needed because filters and delays carry state from call to call.
        auto one = build_effect_processor(effect, 48000, 2);
        auto many = build_effect_processor(effect, 48000, 2);
        testing::run_whole(*one, whole);
        const auto lengths = random_lengths(seed * 77, kFrames);
        testing::run_split(*many, split, lengths);
        // Exact equality on purpose: a tolerance would hide state that is lost or advanced twice
        // at a block edge.
        ASSERT_EQ(whole, split) << kind_name(kind) << " seed " << seed;
      }
    }
  }
}

TEST(ProcessorBlockSplit, GainRampsOverTheBlockAfterAChange) {
  auto gain = build_effect_processor(Effect(session::Gain{.db = 0.0F}), 48000, 1);
  ChannelList samples = {{1, 1, 1, 1, 1, 1, 1, 1}};
  const auto ptrs = testing::pointers(samples);
  gain->process(ptrs, 0, 4);
  // -6.0206 dB is a factor of 0.5. The change spreads over the next call of 4 frames in steps of
  // (0.5 - 1) / 4 = -0.125, so its first frame is already at 0.875 and its last reaches 0.5.
  ASSERT_TRUE(gain->set_param(0, -6.0206F));
  gain->process(ptrs, 4, 8);
  const std::vector<float> expected = {1, 1, 1, 1, 0.875F, 0.75F, 0.625F, 0.5F};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(samples[0][i], expected[i], 1e-4F) << i;
  }
}

TEST(ProcessorBlockSplit, PhaserCoefficientScheduleRestartsEveryCall) {
  const Effect phaser = heavy_effect(EffectKind::Phaser);
  ChannelList whole = testing::noise_channels(2, 4000, 5);
  ChannelList tens = whole;
  ChannelList sixteens = whole;
  auto one = build_effect_processor(phaser, 48000, 2);
  auto by_ten = build_effect_processor(phaser, 48000, 2);
  auto by_sixteen = build_effect_processor(phaser, 48000, 2);
  testing::run_whole(*one, whole);
  // Both splits cover the same 4000 frames, 400 * 10 and 250 * 16. Calls of 10 restart the
  // schedule at frames 10, 20 and 30, where one long call goes on to 16 and 32.
  const std::vector<std::size_t> ten(400, 10);
  const std::vector<std::size_t> sixteen(250, 16);
  testing::run_split(*by_ten, tens, ten);
  testing::run_split(*by_sixteen, sixteens, sixteen);
  EXPECT_NE(whole, tens);
  // Calls whose lengths are multiples of 16 keep the same schedule.
  EXPECT_EQ(whole, sixteens);
}

TEST(ProcessorBlockSplit, PitchShiftCutsEachCallIntoChunksOf1024) {
  const Effect pitch = heavy_effect(EffectKind::PitchShift);
  ChannelList whole = testing::noise_channels(2, 30000, 9);
  ChannelList chunked = whole;
  auto one = build_effect_processor(pitch, 48000, 2);
  auto at_chunks = build_effect_processor(pitch, 48000, 2);
  testing::run_whole(*one, whole);
  // Calls that end on the 1024-frame chunk boundaries of the single call.
  const std::vector<std::size_t> chunks = {5 * 1024, 3 * 1024, 11 * 1024};
  testing::run_split(*at_chunks, chunked, chunks);
  EXPECT_EQ(whole, chunked);
  // Two silent outputs would also be equal. A latency below 25000 leaves more than 5000 frames of
  // real output, and the RMS check shows that there is sound in them.
  ASSERT_LT(one->latency(), 25000U);
  EXPECT_GT(testing::rms(whole[0], one->latency(), 30000), 0.01);
}

TEST(ProcessorBadInput, FiniteInputGivesFiniteOutputAtEveryRateAndChannelCount) {
  for (const EffectKind kind : all_kinds()) {
    for (const Effect& effect : {Effect::with_defaults(kind), heavy_effect(kind)}) {
      // Rates 0 and 1 would upset code that divides by the rate or places a filter above half of
      // it; 768000 stretches delays and buffers instead.
      for (const std::uint32_t rate : {0U, 1U, 1000U, 768000U}) {
        // No channels, one, and 9, which is one more than the 8 that most kinds below handle.
        for (const std::size_t channels : {0U, 1U, 9U}) {
          auto processor = build_effect_processor(effect, rate, channels);
          ChannelList samples = testing::noise_channels(channels, 3000, 3);
          for (auto& channel : samples) {
            // A jump from 1 to -1 between neighbours is the steepest step within full scale.
            channel[100] = 1.0F;
            channel[101] = -1.0F;
          }
          // Starts with an empty call and a call of one frame, the lengths where block arithmetic
          // breaks first.
          testing::run_split(*processor, samples, std::vector<std::size_t>{0, 1, 999});
          for (std::size_t c = 0; c < samples.size(); ++c) {
            for (const float s : samples[c]) {
              ASSERT_TRUE(std::isfinite(s)) << kind_name(kind) << " rate " << rate << " channels "
                                            << channels << " channel " << c;
            }
          }
        }
      }
    }
  }
}

TEST(ProcessorBadInput, NonFiniteSamplesAndParametersDoNoHarm) {
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  for (const EffectKind kind : all_kinds()) {
    Effect effect = Effect::with_defaults(kind);
    // NaN goes in before the build, so the constructors have to cope with it and not just
    // set_param.
    testing::set_every_float(effect, kNan);
    auto processor = build_effect_processor(effect, 48000, 2);
    ChannelList samples = testing::noise_channels(2, 2048, 4);
    samples[0][10] = kNan;
    samples[1][20] = kInf;
    samples[0][30] = -kInf;
    // This output is not checked. The pass is there to get bad samples into the processor's state
    // before the reset.
    testing::run_whole(*processor, samples);
    for (std::uint32_t index = 0; index < Effect::param_count(kind); ++index) {
      // set_param returns true for a valid index even when the value is not finite; false means
      // that there is no such parameter.
      EXPECT_TRUE(processor->set_param(index, kNan)) << kind_name(kind);
      EXPECT_TRUE(processor->set_param(index, kInf)) << kind_name(kind);
      EXPECT_TRUE(processor->set_param(index, -kInf)) << kind_name(kind);
    }
    // The index one past the last parameter is the first that must be refused.
    EXPECT_FALSE(processor->set_param(Effect::param_count(kind), 1.0F));
    // Reset has to clear the state: a NaN left in a feedback path would come back in the finite
    // run below.
    processor->reset();
    ChannelList finite = testing::noise_channels(2, 2048, 6);
    testing::run_whole(*processor, finite);
    for (const auto& channel : finite) {
      for (const float s : channel) {
        ASSERT_TRUE(std::isfinite(s)) << kind_name(kind) << " after extreme parameters";
      }
    }
  }
}

TEST(ProcessorChannels, ChannelsPastTheLimitPassUnchanged) {
  for (const EffectKind kind : all_kinds()) {
    const Effect effect = heavy_effect(kind);
    auto processor = build_effect_processor(effect, 48000, 12);
    ChannelList samples = testing::noise_channels(12, 4096, 11);
    const ChannelList original = samples;
    testing::run_whole(*processor, samples);
    // Most kinds process the first 8 channels. Gain and Invert keep no such limit and treat all
    // 12, while Reverb and ChannelMixer work on a stereo pair.
    std::size_t untouched_from = 8;
    if (kind == EffectKind::Gain || kind == EffectKind::Invert) {
      untouched_from = 12;
    } else if (kind == EffectKind::Reverb || kind == EffectKind::ChannelMixer) {
      untouched_from = 2;
    }
    for (std::size_t c = 0; c < 12; ++c) {
      if (c >= untouched_from) {
        EXPECT_EQ(samples[c], original[c]) << kind_name(kind) << " channel " << c;
      } else {
        // The other half of the check: channels below the limit must really change. It relies on
        // heavy_effect settings that alter noise for each kind.
        EXPECT_NE(samples[c], original[c]) << kind_name(kind) << " channel " << c;
      }
    }
  }
}

TEST(ProcessorChannels, FramesOutsideTheRangeStayUntouched) {
  for (const EffectKind kind : all_kinds()) {
    auto processor = build_effect_processor(heavy_effect(kind), 48000, 2);
    ChannelList samples = testing::noise_channels(2, 5000, 12);
    const ChannelList original = samples;
    const auto ptrs = testing::pointers(samples);
    // The range is half open: 1000 is the first frame that may change and 3999 the last. The
    // pointers still refer to the start of each channel, so the indices are absolute.
    processor->process(ptrs, 1000, 4000);
    for (std::size_t c = 0; c < 2; ++c) {
      for (std::size_t i = 0; i < 1000; ++i) ASSERT_EQ(samples[c][i], original[c][i]) << kind_name(kind);
      for (std::size_t i = 4000; i < 5000; ++i) ASSERT_EQ(samples[c][i], original[c][i]) << kind_name(kind);
    }
  }
}

}  // namespace
}  // namespace sound_app::dsp
