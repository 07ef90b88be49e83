/*
 * Checks the effects whose gain follows the signal level: compressor, limiter, gate, de-esser and
 * leveler. The compressor curve is tested directly through gain_db; otherwise tones, noise,
 * impulses or constant levels run through a processor and the resulting level is measured.
 * Envelopes, gains and delayed samples carry over from one run to the next, so the order of runs
 * on one processor matters, and several tests rely on it.
 */
#include "dsp/effects/dynamics_processors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "dsp/effects/effect_factory.h"
#include "dsp/tests/effect_test_support.h"

namespace sound_app::dsp {
namespace {

using session::Effect;

// Converts decibels to an amplitude factor: -20 dB gives 0.1.
float from_db(float db) { return std::pow(10.0F, db / 20.0F); }

TEST(CompressorGain, HardAndSoftKnee) {
  session::Compressor hard;
  hard.threshold_db = -20.0F;
  hard.ratio = 4.0F;
  hard.knee_db = 0.0F;
  // -8 dB is 12 dB over the threshold; a ratio of 4 leaves 3 of them, so the gain is -9 dB.
  EXPECT_FLOAT_EQ(CompressorProcessor::gain_db(hard, -8.0F), -9.0F);
  EXPECT_FLOAT_EQ(CompressorProcessor::gain_db(hard, -25.0F), 0.0F);
  session::Compressor soft = hard;
  soft.knee_db = 6.0F;
  // The 6 dB knee spans -23 to -17 dB. At -21 dB the level is 2 dB into it, giving (1/4 - 1) * 2^2
  // / (2 * 6) = -0.25 dB, although it is still below the threshold.
  EXPECT_FLOAT_EQ(CompressorProcessor::gain_db(soft, -21.0F), -0.25F);

  // A steady -8 dB peak settles to -9 dB of gain.
  auto compressor = build_effect_processor(Effect(hard), 48000, 2);
  ChannelList samples(2, std::vector<float>(48000, from_db(-8.0F)));
  testing::run_whole(*compressor, samples);
  EXPECT_NEAR(testing::to_db(samples[1].back() / from_db(-8.0F)), -9.0, 0.01);
}

TEST(Limiter, LooksAheadFiveMilliseconds) {
  struct Case {
    std::uint32_t rate;
    std::size_t latency;
  };
  // At rates of 100 and 1, 5 ms is half a frame or less, yet the latency stays at one frame.
  for (const auto& c : std::vector<Case>{{48000, 240}, {100, 1}, {1, 1}, {768000, 3840}}) {
    EXPECT_EQ(build_effect_processor(Effect(session::Limiter{}), c.rate, 2)->latency(), c.latency)
        << c.rate;
  }
  auto limiter = build_effect_processor(Effect(session::Limiter{}), 48000, 1);
  ChannelList impulse = {std::vector<float>(1000, 0.0F)};
  impulse[0][0] = 1.0F;
  testing::run_whole(*limiter, impulse);
  for (std::size_t i = 0; i < 1000; ++i) {
    if (i != 240) {
      EXPECT_EQ(impulse[0][i], 0.0F) << i;
    }
  }
  EXPECT_GT(impulse[0][240], 0.0F);
  EXPECT_LE(impulse[0][240], from_db(-1.0F));
}

TEST(Limiter, LoudNoiseNeverPassesTheCeilingAndLagsByTheLatency) {
  // A fixed seed repeats the same rounds on each run, so a failure can be reproduced.
  std::mt19937 generator(7);
  std::uniform_real_distribution<float> ceiling_db(-24.0F, 0.0F);
  // Peaks of 8 are about 18 dB above full scale, far over the highest ceiling drawn.
  std::uniform_real_distribution<float> loud(-8.0F, 8.0F);
  for (int round = 0; round < 20; ++round) {
    session::Limiter settings;
    settings.ceiling_db = ceiling_db(generator);
    auto limiter = build_effect_processor(Effect(settings), 48000, 2);
    const std::size_t lag = limiter->latency();
    ChannelList samples(2, std::vector<float>(9600));
    for (auto& channel : samples) {
      for (float& s : channel) s = loud(generator);
    }
    const ChannelList input = samples;
    testing::run_split(*limiter, samples, std::vector<std::size_t>{333, 1000, 7});
    const float ceiling = from_db(settings.ceiling_db);
    for (std::size_t i = 0; i < 9600; ++i) {
      // -1 means that no gain has been measured for this frame yet; a real one cannot be negative,
      // since output and input must agree in sign.
      float ratio = -1.0F;
      for (std::size_t c = 0; c < 2; ++c) {
        const float out = samples[c][i];
        ASSERT_LE(std::fabs(out), ceiling) << "round " << round << " frame " << i;
        if (i < lag) {
          ASSERT_EQ(out, 0.0F);
          continue;
        }
        // The output is the input of `lag` frames earlier times one gain for the frame.
        const float in = input[c][i - lag];
        ASSERT_GE(out * in, 0.0F);
        // Small inputs are skipped because the division would magnify rounding, and samples at the
        // ceiling because a clamp may have changed them.
        if (std::fabs(in) > 0.5F && std::fabs(out) < ceiling) {
          const float gain = out / in;
          if (ratio >= 0.0F) {
            // Both channels must share one gain, otherwise limiting would shift the stereo image.
            ASSERT_NEAR(gain, ratio, 1e-4F);
          }
          ratio = gain;
        }
      }
    }
  }
}

TEST(Limiter, ResetClearsTheDelayButKeepsThePosition) {
  auto limiter = build_effect_processor(Effect(session::Limiter{}), 1000, 1);  // 5 frames
  ChannelList first = {{0.1F, 0.2F, 0.3F}};
  testing::run_whole(*limiter, first);
  // Without clearing, the three samples above would come out at frames 2 to 4 of the next run. The
  // write position stays at 3, but the impulse must still arrive exactly 5 frames late.
  limiter->reset();
  ChannelList second = {std::vector<float>(10, 0.0F)};
  second[0][0] = 0.5F;
  testing::run_whole(*limiter, second);
  EXPECT_EQ(second[0], (std::vector<float>{0, 0, 0, 0, 0, 0.5F, 0, 0, 0, 0}));
}

TEST(Gate, OpensAboveTheThresholdAndReleasesBelow) {
  session::Gate settings;
  settings.threshold_db = -20.0F;
  settings.reduction_db = -40.0F;
  auto gate = build_effect_processor(Effect(settings), 48000, 1);
  // 0.5 is about -6 dB, well above the threshold, so the gain must be exactly 1 from the first
  // sample.
  ChannelList loud = {std::vector<float>(4800, 0.5F)};
  testing::run_whole(*gate, loud);
  for (const float s : loud[0]) ASSERT_EQ(s, 0.5F);

  ChannelList quiet = {std::vector<float>(48000, 0.01F)};
  // The same gate runs on, still open from the loud part; -40 dB input now lets it close.
  testing::run_whole(*gate, quiet);
  // The envelope falls below -20 dB within a few ms, then the gain releases
  // toward -40 dB with the 200 ms release.
  EXPECT_NEAR(quiet[0][100] / 0.01F, 1.0F, 0.01F);
  EXPECT_LT(quiet[0][24000] / 0.01F, 0.2F);
  EXPECT_NEAR(quiet[0].back() / 0.01F, from_db(-40.0F), 0.01F);
}

TEST(DeEsser, QuietSignalsPassUnchanged) {
  auto de_esser = build_effect_processor(Effect(session::DeEsser{}), 48000, 2);
  ChannelList samples = {testing::sine(4800, 8000, 48000, 0.01F), testing::sine(4800, 300, 48000, 0.01F)};
  const ChannelList original = samples;
  testing::run_whole(*de_esser, samples);
  // At -40 dB even the 8 kHz tone is too quiet to trigger a reduction, and equality shows that the
  // main path is not filtered.
  EXPECT_EQ(samples, original);

  // A loud sibilant band is turned down; a low tone of the same level is not.
  auto loud = build_effect_processor(Effect(session::DeEsser{}), 48000, 1);
  ChannelList hiss = {testing::sine(48000, 9000, 48000, 0.5F)};
  ChannelList low = {testing::sine(48000, 200, 48000, 0.5F)};
  testing::run_whole(*loud, hiss);
  // Keeps the reduction caused by the hiss from carrying over into the low tone.
  loud->reset();
  testing::run_whole(*loud, low);
  // The side chain's phase shift makes the cut at 9 kHz smaller than the 10 dB of
  // reduction, but it is clearly there.
  EXPECT_LT(testing::to_db(testing::rms(hiss[0], 24000, 48000) / (0.5 * 0.70710678)), -1.0);
  EXPECT_NEAR(testing::rms(low[0], 24000, 48000), 0.5 * 0.70710678, 0.02);
}

TEST(Leveler, LeavesSilenceAloneAndRaisesQuietSpeech) {
  auto leveler = build_effect_processor(Effect(session::Leveler{}), 48000, 1);
  ChannelList silence = {std::vector<float>(48000, 0.0F)};
  testing::run_whole(*leveler, silence);
  ChannelList tone = {testing::sine(48000 * 4, 440, 48000, 0.01F)};  // about -43 dB
  testing::run_whole(*leveler, tone);
  // The gain climbs toward the 12 dB limit (target -20 dB is 23 dB away).
  const double gain = testing::rms(tone[0], 48000 * 3, 48000 * 4) / (0.01 * 0.70710678);
  EXPECT_NEAR(testing::to_db(gain), 12.0, 0.5);

  auto fresh = build_effect_processor(Effect(session::Leveler{}), 48000, 1);
  ChannelList nothing = {std::vector<float>(48000, 0.0F)};
  testing::run_whole(*fresh, nothing);
  // One sample reveals the gain held at the end of the silence. Had it climbed to the 12 dB limit,
  // 0.25 would come out near 1.0.
  ChannelList probe = {std::vector<float>(1, 0.25F)};
  testing::run_whole(*fresh, probe);
  EXPECT_NEAR(probe[0][0], 0.25F, 1e-4F);  // still 0 dB after a second of silence
}

}  // namespace
}  // namespace sound_app::dsp
