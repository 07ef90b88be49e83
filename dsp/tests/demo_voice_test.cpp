/*
 * Checks the synthetic voice through its length, spectrum and pauses. synth_demo_voice takes a
 * seed, a duration in seconds and a pitch in Hz, and gives a mono buffer at 48 kHz or an error.
 * The sound follows a 2.6 s cycle that ends in a pause, so the tests pick frames by their time in
 * the cycle.
 */
#include "dsp/offline/demo_voice.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "dsp/analysis/spectrum.h"
#include "dsp/tests/signals.h"

namespace sound_app::dsp {
namespace {

TEST(DemoVoice, LengthRateAndRefusal) {
  const auto voice = synth_demo_voice(3, 6.0, 140.0f);
  ASSERT_TRUE(voice.has_value());
  EXPECT_EQ(voice->sample_rate, 48000u);
  ASSERT_EQ(voice->channels.size(), 1u);
  EXPECT_EQ(voice->frames(), 288000u);
  // NaN and negative durations count as zero length and succeed with an empty buffer; only a too
  // long one is an error.
  EXPECT_EQ(synth_demo_voice(1, NAN, 140.0f)->frames(), 0u);
  EXPECT_EQ(synth_demo_voice(1, -3.0, 140.0f)->frames(), 0u);
  const auto too_long = synth_demo_voice(1, 86400.5, 140.0f);
  ASSERT_FALSE(too_long.has_value());
  EXPECT_EQ(too_long.error(), base::AudioError::invalid_request("duration out of range"));
}

// Each formant takes the nearest multiple of the pitch: 1200 / 140 is 8.57, which gives harmonic
// 9, and 2500 / 140 is 17.86, which gives harmonic 18.
TEST(DemoVoice, PartialsSitOnTheHarmonicsNearestTheFormants) {
  // 140 Hz: harmonics 5 (700 Hz), 9 (1260 Hz) and 18 (2520 Hz).
  const auto voice = synth_demo_voice(3, 6.0, 140.0f).value();
  const auto levels = spectrum_db(voice.channels, 16384).value();
  const double bin_hz = 48000.0 / 16384.0;
  auto level_near = [&](double hz) {
    const auto centre = static_cast<std::size_t>(hz / bin_hz);
    // Takes the loudest of 31 bins, about 44 Hz to either side. That finds a partial between bins
    // yet stays clear of the next harmonic, 140 Hz away.
    return *std::max_element(levels.begin() + static_cast<std::ptrdiff_t>(centre - 15),
                             levels.begin() + static_cast<std::ptrdiff_t>(centre + 16));
  };
  // 980 Hz is harmonic 7, between two partials, and serves as the floor.
  const float between = level_near(980.0);
  EXPECT_GT(level_near(700.0), between + 20.0f);
  EXPECT_GT(level_near(1260.0), between + 20.0f);
  EXPECT_GT(level_near(2520.0), between + 10.0f);
  // Harmonic 8 (1120 Hz) is not one of them.
  EXPECT_LT(level_near(1120.0), level_near(1260.0) - 20.0f);
}

TEST(DemoVoice, PausesHoldOnlyNoiseAndSeedZeroKeepsTheNoiseConstant) {
  // 2.7 s covers one whole pause, which ends at frame 2.6 * 48000 = 124800. The loops stay a few
  // frames inside it to keep clear of the edges.
  const auto voice = synth_demo_voice(0, 2.7, 140.0f).value();
  const auto& x = voice.channels[0];
  // 2.08 s .. 2.6 s of each cycle is the pause; seed 0 leaves the noise at -0.004.
  for (std::size_t i = 100000 + 10; i < 124800 - 10; ++i) ASSERT_FLOAT_EQ(x[i], -0.004f) << i;
  const auto seeded = synth_demo_voice(12345, 2.7, 140.0f).value();
  for (std::size_t i = 100000 + 10; i < 124800 - 10; ++i) {
    ASSERT_LE(std::fabs(seeded.channels[0][i]), 0.004f) << i;
  }
  EXPECT_GT(testing::rms(seeded.channels[0], 0, 96000), 0.05);
}

TEST(DemoVoice, PitchBelowOneHertzStillDrivesThePhase) {
  // f0 clamps to 1 Hz (harmonics 700, 1200, 2500) but the phase moves at 0.5 Hz.
  const auto slow = synth_demo_voice(4, 1.0, 0.5f).value();
  const auto one = synth_demo_voice(4, 1.0, 1.0f).value();
  // Seed, length and clamped harmonics agree, so the outputs could only be equal if the phase used
  // the clamped pitch too.
  EXPECT_NE(slow.channels[0], one.channels[0]);
}

}  // namespace
}  // namespace sound_app::dsp
