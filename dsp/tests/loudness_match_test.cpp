/*
 * Checks that a buffer is brought to a loudness target and kept under a peak ceiling.
 * normalize_loudness() applies one gain to the whole buffer, while apply_loudness_match() also
 * holds the peaks down and returns the loudness it reached. Both change the buffer in place, so
 * the tests keep a copy wherever they compare with the input. Silence and a buffer without
 * channels are covered as well.
 */
#include "dsp/offline/loudness_match.h"

#include <gtest/gtest.h>

#include <cmath>

#include "dsp/tests/signals.h"

namespace sound_app::dsp {
namespace {

using testing::buffer_of;
using testing::sine;

constexpr std::uint32_t kRate = 48000;

// Fails the test by throwing if there is no reading, so it suits only buffers that are loud enough
// to have one.
double integrated(const AudioBuffer& buffer) {
  return loudness_meter_of(buffer, MeterReadings::Integrated).value().integrated().value();
}

TEST(LoudnessMatch, NormaliseScalesToTheTarget) {
  // A 1 kHz stereo sine at amplitude 0.1 measures about -20 LUFS (the histogram gating
  // reads in steps of 0.1 LU); normalising to -16 scales by 10^((-16 - I) / 20).
  const AudioBuffer original =
      buffer_of({sine(1000.0, 0.1, kRate, 5 * kRate), sine(1000.0, 0.1, kRate, 5 * kRate)}, kRate);
  const double before = integrated(original);
  ASSERT_NEAR(before, -20.0, 0.1);
  AudioBuffer buffer = original;
  const LoudnessGain gain = normalize_loudness(buffer, -16.0).value();
  ASSERT_TRUE(gain.applied);
  // With a reading of -20 LUFS the gain is 4 dB, a factor of about 1.585 on each sample.
  EXPECT_FLOAT_EQ(gain.gain_db, static_cast<float>(-16.0 - before));
  EXPECT_NEAR(gain.gain_db, 4.0f, 0.1f);
  EXPECT_NEAR(buffer.channels[0][1234] / original.channels[0][1234],
              std::pow(10.0f, gain.gain_db / 20.0f), 1e-5f);
  EXPECT_NEAR(integrated(buffer), -16.0, 0.1);
}

TEST(LoudnessMatch, SilenceIsLeftAlone) {
  AudioBuffer buffer = buffer_of({std::vector<float>(kRate, 0.0f)}, kRate);
  EXPECT_FALSE(normalize_loudness(buffer, -16.0).value().applied);
  // Two layers: the call itself succeeds, and the empty optional inside says that there was no
  // loudness to match.
  EXPECT_FALSE(apply_loudness_match(buffer, -16.0, -1.0).value().has_value());
  EXPECT_EQ(buffer.channels[0], std::vector<float>(kRate, 0.0f));
}

TEST(LoudnessMatch, NoChannelsIsAnError) {
  AudioBuffer buffer = buffer_of({}, kRate);
  const auto result = apply_loudness_match(buffer, -16.0, -1.0);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error(), base::AudioError::invalid_request("no channels"));
  EXPECT_FALSE(peak_db_of_meter(buffer).has_value());
}

TEST(LoudnessMatch, PeakOfSquareAndOfSilence) {
  std::vector<float> square(kRate);
  // Flips sign every 24 samples, a 1 kHz square at full scale. Its samples peak at 0 dB, and the
  // upper bound leaves room for overshoot between samples.
  for (std::size_t i = 0; i < square.size(); ++i) square[i] = (i / 24) % 2 == 0 ? 1.0f : -1.0f;
  const float square_peak = peak_db_of_meter(buffer_of({square}, kRate)).value();
  EXPECT_GE(square_peak, 0.0f);
  EXPECT_LT(square_peak, 3.0f);
  EXPECT_EQ(peak_db_of_meter(buffer_of({std::vector<float>(100, 0.0f)}, kRate)).value(), -160.0f);
}

TEST(LoudnessMatch, UnderTheCeilingRunsNoLimiter) {
  const AudioBuffer original = buffer_of({sine(1000.0, 0.05, kRate, 5 * kRate)}, kRate);
  AudioBuffer normalised = original;
  ASSERT_TRUE(normalize_loudness(normalised, -23.0).has_value());
  AudioBuffer matched = original;
  const auto loudness = apply_loudness_match(matched, -23.0, -1.0).value();
  // The gain is about 6 dB and the peak ends near -20 dB, far below the ceiling. Equal samples
  // show that nothing but the gain was applied.
  EXPECT_EQ(matched.channels, normalised.channels);
  ASSERT_TRUE(loudness.has_value());
  EXPECT_DOUBLE_EQ(*loudness, integrated(normalised));
}

TEST(LoudnessMatch, DynamicAudioEndsUnderTheCeiling) {
  // Quiet speech-level tone with sharp loud bursts: reaching -14 LUFS needs far more
  // headroom than a -1 dB ceiling leaves.
  std::vector<float> x = sine(500.0, 0.01, kRate, 20 * kRate);
  // Bursts of 480 samples, 10 ms, every two seconds from the first second on. At 0.9 they peak at
  // about -0.9 dB, over the ceiling even before any gain.
  for (std::size_t start = kRate; start + 480 < x.size(); start += 2 * kRate) {
    for (std::size_t i = 0; i < 480; ++i) x[start + i] = (i % 2 == 0) ? 0.9f : -0.9f;
  }
  AudioBuffer buffer = buffer_of({x, x}, kRate);
  const auto loudness = apply_loudness_match(buffer, -14.0, -1.0);
  ASSERT_TRUE(loudness.has_value());
  EXPECT_LE(peak_db_of_meter(buffer).value(), -1.0f + 0.01f);
  ASSERT_TRUE(loudness->has_value());
  // Only an upper bound, because holding the peaks down may leave the result quieter than the
  // target.
  EXPECT_LE(**loudness, -14.0 + 0.5);
}

}  // namespace
}  // namespace sound_app::dsp
