/*
 * Sends impulses, noise and silence through the echo, reverb, chorus and flanger processors and
 * checks the delayed output. An impulse turns each echo into a single frame that the peaks helper
 * can locate. Processors keep their delay lines and LFO phase between runs, so a second run on the
 * same object continues from the first, and tests that need a clean start build a new one.
 */
#include "dsp/effects/delay_processors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/effects/effect_factory.h"
#include "dsp/tests/effect_test_support.h"

namespace sound_app::dsp {
namespace {

using session::Effect;

// The frames where |x| exceeds the threshold.
std::vector<std::size_t> peaks(const std::vector<float>& samples, float threshold) {
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // The comparison is strict: a threshold of 0 lists even the smallest nonzero sample, while a
    // NaN compares false and is not listed.
    if (std::fabs(samples[i]) > threshold) at.push_back(i);
  }
  return at;
}

TEST(Echo, ImpulseComesBackOnceAfterTheDelay) {
  session::Echo settings;
  settings.delay_ms = 1000.0F;
  settings.feedback = 0.0F;
  // Full mix removes the dry signal, which is why frame 0 is not among the peaks.
  settings.mix = 1.0F;
  auto echo = build_effect_processor(Effect(settings), 48000, 1);
  // The buffer reaches past frame 96000, so a second echo would be seen if zero feedback still let
  // one through.
  ChannelList samples = {std::vector<float>(100000, 0.0F)};
  samples[0][0] = 1.0F;
  // Uneven blocks check that the delay runs on across block borders.
  testing::run_split(*echo, samples, std::vector<std::size_t>{512, 4096, 30000});
  EXPECT_EQ(peaks(samples[0], 0.0F), std::vector<std::size_t>{48000});
  EXPECT_EQ(samples[0][48000], 1.0F);
}

TEST(Echo, PingPongAlternatesSidesFromTheLeft) {
  session::Echo settings;
  settings.delay_ms = 10.0F;
  settings.feedback = 0.5F;
  settings.mix = 1.0F;
  settings.ping_pong = true;
  auto echo = build_effect_processor(Effect(settings), 48000, 2);
  // 10 ms is 480 frames at 48 kHz, so 2000 frames hold the first four echoes; a fifth at 2400
  // falls outside. Each echo has half the level of the one before, following the feedback of 0.5.
  ChannelList samples(2, std::vector<float>(2000, 0.0F));
  samples[0][0] = 1.0F;
  testing::run_whole(*echo, samples);
  // Echoes at 480-frame steps: left 0.5, right 0.25, left 0.125, right 0.0625.
  EXPECT_EQ(peaks(samples[0], 1e-6F), (std::vector<std::size_t>{480, 1440}));
  EXPECT_EQ(peaks(samples[1], 1e-6F), (std::vector<std::size_t>{960, 1920}));
  EXPECT_FLOAT_EQ(samples[0][480], 0.5F);
  EXPECT_FLOAT_EQ(samples[1][960], 0.25F);
  EXPECT_FLOAT_EQ(samples[0][1440], 0.125F);
  EXPECT_FLOAT_EQ(samples[1][1920], 0.0625F);
}

TEST(Reverb, DryOnlyPassesAndMonoHasNoSide) {
  session::Reverb dry_only;
  dry_only.wet = 0.0F;
  dry_only.dry = 1.0F;
  auto reverb = build_effect_processor(Effect(dry_only), 48000, 2);
  // The processor is built for two channels but gets three; the extra one must pass unchanged as
  // well.
  ChannelList samples = testing::noise_channels(3, 9600, 31);
  const ChannelList original = samples;
  testing::run_whole(*reverb, samples);
  EXPECT_EQ(samples, original);

  // Mono: the wet part is the mid signal alone, whatever the width.
  session::Reverb wide;
  wide.width = 1.0F;
  session::Reverb narrow;
  narrow.width = 0.0F;
  ChannelList a = testing::noise_channels(1, 9600, 32);
  ChannelList b = a;
  testing::run_whole(*build_effect_processor(Effect(wide), 48000, 1), a);
  testing::run_whole(*build_effect_processor(Effect(narrow), 48000, 1), b);
  EXPECT_EQ(a, b);
  // And it rings on after the input stops.
  ChannelList tail = {std::vector<float>(48000, 0.0F)};
  tail[0][0] = 1.0F;
  testing::run_whole(*build_effect_processor(Effect(session::Reverb{}), 48000, 1), tail);
  // Frames 10000 to 20000 lie about 0.2 to 0.4 s after the impulse, so energy found there can only
  // come from the tail.
  EXPECT_GT(testing::rms(tail[0], 10000, 20000), 1e-4);
}

TEST(Chorus, NoDepthDelaysTheWetSignalByTwentyMilliseconds) {
  session::Chorus settings;
  // With no depth the six voices share one delay and land on the same frame, so the output has
  // just two peaks, dry and wet.
  settings.voices = 6;
  settings.depth = 0.0F;
  settings.mix = 1.0F;
  auto chorus = build_effect_processor(Effect(settings), 48000, 1);
  ChannelList samples = {std::vector<float>(2000, 0.0F)};
  samples[0][0] = 1.0F;
  testing::run_whole(*chorus, samples);
  // dry = 1 - mix/2 keeps half of the input; the wet impulse sits 960 frames on
  // (the write comes before the read, so a 960-frame delay reads 959 frames back).
  EXPECT_FLOAT_EQ(samples[0][0], 0.5F);
  const auto at = peaks(samples[0], 1e-3F);
  ASSERT_EQ(at.size(), 2U);
  EXPECT_NEAR(static_cast<double>(at[1]), 959.0, 1.0);
}

TEST(Flanger, FeedbackLimits) {
  for (const float feedback : {-0.95F, 0.95F}) {
    session::Flanger settings;
    settings.feedback = feedback;
    // Parameter 2 is the feedback. Both limits must survive sanitizing exactly, while 1.0 below is
    // pulled back to 0.95.
    EXPECT_EQ(*sanitized_effect(Effect(settings)).param(2), feedback);
  }
  session::Flanger over;
  over.feedback = 1.0F;
  EXPECT_EQ(*sanitized_effect(Effect(over)).param(2), 0.95F);
  auto flanger = build_effect_processor(Effect(session::Flanger{}), 48000, 2);
  // A value beyond the limit is accepted, not refused. The level check after a second of noise
  // then shows that the feedback loop does not build up.
  EXPECT_TRUE(flanger->set_param(2, 1.0F));
  ChannelList samples = testing::noise_channels(2, 48000, 33);
  testing::run_whole(*flanger, samples);
  EXPECT_LT(testing::rms(samples[0], 0, 48000), 2.0);
}

TEST(ModulatedDelay, ResetClearsLinesButKeepsTheLfoPhase) {
  const Effect chorus = testing::heavy_effect(session::EffectKind::Chorus);
  auto continuous = build_effect_processor(chorus, 48000, 1);
  auto restarted = build_effect_processor(chorus, 48000, 1);
  ChannelList warm_up = testing::noise_channels(1, 5000, 34);
  ChannelList warm_up_copy = warm_up;
  testing::run_whole(*continuous, warm_up);
  testing::run_whole(*restarted, warm_up_copy);
  restarted->reset();
  // Silence into a reset line gives silence only if nothing of the past remains.
  ChannelList silence = {std::vector<float>(3000, 0.0F)};
  testing::run_whole(*restarted, silence);
  EXPECT_EQ(peaks(silence[0], 0.0F).size(), 0U);
  // A fresh processor starts its LFO at phase 0, the reset one does not.
  auto fresh = build_effect_processor(chorus, 48000, 1);
  ChannelList probe = testing::noise_channels(1, 3000, 35);
  ChannelList probe_copy = probe;
  // The lines of both processors hold only silence by now, so a difference must come from the LFO:
  // the restarted one has already advanced by 5000 + 3000 frames.
  testing::run_whole(*restarted, probe);
  testing::run_whole(*fresh, probe_copy);
  EXPECT_NE(probe, probe_copy);
}

}  // namespace
}  // namespace sound_app::dsp
