/*
 * Runs the gain, invert, distortion and channel mixer effects on small buffers and checks the
 * resulting samples. build_effect_processor turns an effect's settings, a sample rate and a
 * channel count into a processor, and testing::run_whole overwrites the given channels with its
 * output. Tests that need the input afterwards therefore copy it first.
 */
#include "dsp/effects/basic_processors.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "dsp/effects/effect_factory.h"
#include "dsp/tests/effect_test_support.h"

namespace sound_app::dsp {
namespace {

using session::Effect;
using session::MixerMode;

TEST(Gain, ResetJumpsToTheTarget) {
  auto gain = build_effect_processor(Effect(session::Gain{.db = 0.0F}), 48000, 1);
  ASSERT_TRUE(gain->set_param(0, -200.0F));  // clamps to -96 dB
  // After the reset even the first sample must carry the new gain, about 0.0000158, with no glide
  // down from 0 dB.
  gain->reset();
  ChannelList samples = {{1.0F, 1.0F}};
  testing::run_whole(*gain, samples);
  EXPECT_FLOAT_EQ(samples[0][0], std::pow(10.0F, -96.0F / 20.0F));
  EXPECT_FLOAT_EQ(samples[0][1], std::pow(10.0F, -96.0F / 20.0F));
}

TEST(Invert, TwiceRestoresTheInputExactly) {
  auto invert = build_effect_processor(Effect(session::Invert{}), 48000, 3);
  ChannelList samples = testing::noise_channels(3, 100, 41);
  // Inverting 0.0 gives -0.0, which compares equal to 0.0, so a planted zero is checked by its
  // sign bit.
  samples[0][0] = 0.0F;
  const ChannelList original = samples;
  testing::run_whole(*invert, samples);
  EXPECT_TRUE(std::signbit(samples[0][0]));
  EXPECT_EQ(samples[1][5], -original[1][5]);
  testing::run_whole(*invert, samples);
  for (std::size_t c = 0; c < 3; ++c) {
    for (std::size_t i = 0; i < 100; ++i) {
      // Bits are compared because == would accept -0.0 where the input held 0.0.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(samples[c][i]),
                std::bit_cast<std::uint32_t>(original[c][i]));
    }
  }
  auto off = build_effect_processor(Effect(session::Invert{.on = false}), 48000, 1);
  ChannelList untouched = original;
  testing::run_whole(*off, untouched);
  EXPECT_EQ(untouched, original);
}

TEST(Distortion, FullScaleShapesToSevenTenthsAtAnyDrive) {
  for (const float drive : {0.0F, 12.0F, 40.0F}) {
    session::Distortion settings;
    settings.drive_db = drive;
    settings.tone_hz = 20000.0F;
    auto distortion = build_effect_processor(Effect(settings), 48000, 1);
    ChannelList samples = {std::vector<float>(4800, 1.0F)};
    testing::run_whole(*distortion, samples);
    // Only the last of 4800 equal samples is read, so the settled level counts and not the start.
    EXPECT_NEAR(samples[0].back(), 0.7F, 1e-5F) << drive;
  }
}

TEST(ChannelMixer, ModesOnTwoChannels) {
  struct Case {
    MixerMode mode;
    // Scales the side signal in Width mode: left is mid + width * side and right is mid - width *
    // side. A width of 2 gives 0.75 + 0.5 = 1.25 and 0.75 - 0.5 = 0.25, and 0 leaves the mid on
    // both sides.
    float width;
    float left, right;
  };
  // Input left 1, right 0.5: mid 0.75, side 0.25.
  const std::vector<Case> cases = {
      {MixerMode::MixToMono, 1, 0.75F, 0.75F}, {MixerMode::Swap, 1, 0.5F, 1.0F},
      {MixerMode::LeftOnly, 1, 1.0F, 1.0F},    {MixerMode::RightOnly, 1, 0.5F, 0.5F},
      {MixerMode::Width, 0, 0.75F, 0.75F},     {MixerMode::Width, 1, 1.0F, 0.5F},
      {MixerMode::Width, 2, 1.25F, 0.25F},
  };
  for (const auto& c : cases) {
    auto mixer = build_effect_processor(Effect(session::ChannelMixer{.mode = c.mode, .width = c.width}), 48000, 2);
    // The third channel lies outside the stereo pair and must keep its 0.3 in each mode.
    ChannelList samples = {{1.0F}, {0.5F}, {0.3F}};
    testing::run_whole(*mixer, samples);
    EXPECT_FLOAT_EQ(samples[0][0], c.left) << static_cast<int>(c.mode) << " " << c.width;
    EXPECT_FLOAT_EQ(samples[1][0], c.right) << static_cast<int>(c.mode) << " " << c.width;
    EXPECT_EQ(samples[2][0], 0.3F);
  }
  // With one channel there is no partner to swap with, so the signal passes unchanged.
  auto mixer = build_effect_processor(Effect(session::ChannelMixer{.mode = MixerMode::Swap}), 48000, 1);
  ChannelList mono = {{0.1F, 0.2F}};
  testing::run_whole(*mixer, mono);
  EXPECT_EQ(mono[0], (std::vector<float>{0.1F, 0.2F}));
}

}  // namespace
}  // namespace sound_app::dsp
