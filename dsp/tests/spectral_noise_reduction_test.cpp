/*
 * Runs the noise reducer on synthetic noise and tones, then bounds the change by RMS ratios in dB
 * or compares samples. reduce_noise gets its noise floor from an object passed in, either one
 * profile for all frames or a list per frame, while reduce_noise_adaptive has to find the floor in
 * the audio itself. Both edit the buffer in place, so the tests keep the input apart for
 * comparison. The last tests call the floor objects directly with frames and channels they cannot
 * serve.
 */
#include "dsp/noise/spectral_noise_reduction.h"

#include <gtest/gtest.h>

#include <cmath>

#include "dsp/noise/noise_profile.h"
#include "dsp/tests/signals.h"

namespace sound_app::dsp {
namespace {

using testing::buffer_of;
using testing::db;
using testing::rms;
using testing::sine;
using testing::white_noise;

constexpr std::uint32_t kRate = 48000;

// Learns from the samples as a single channel and hands back only the magnitudes, one for each of
// the 1025 bins, which is the form ProfileFloor takes.
std::vector<float> learn_profile(const std::vector<float>& samples) {
  return learn_noise_profile({samples}).value().magnitudes;
}

// One second of white noise at -40 dBFS, then one second of the same noise under a 1 kHz
// sine at -12 dBFS.
std::vector<float> noise_then_tone() {
  // The levels named above are peaks: uniform noise with a peak of 0.01 has an RMS of about
  // 0.0058.
  std::vector<float> x = white_noise(0.01, 2 * kRate);
  const std::vector<float> tone = sine(1000.0, std::pow(10.0, -12.0 / 20.0), kRate, kRate);
  for (std::size_t i = 0; i < kRate; ++i) x[kRate + i] += tone[i];
  return x;
}

TEST(NoiseReduction, ProfileLowersTheNoiseAndKeepsTheTone) {
  const std::vector<float> input = noise_then_tone();
  // Only the first second is learned from; the tone starts after it and would otherwise be counted
  // as noise.
  const ProfileFloor profile(learn_profile({input.begin(), input.begin() + kRate}));
  AudioBuffer buffer = buffer_of({input}, kRate);
  ASSERT_TRUE(reduce_noise(buffer, 15.0f, 2.0f, 0.5f, profile, 0.0f).has_value());
  const auto& out = buffer.channels[0];
  ASSERT_EQ(out.size(), input.size());
  // Skip the first frames, where the gains fade in from 1.
  const double noise_drop = db(rms(input, kRate / 4, kRate - 4096) / rms(out, kRate / 4, kRate - 4096));
  // Input over output, so a reduction comes out positive. The span ends 4096 frames before the
  // tone starts at 48000, so no window that reaches into the tone is measured.
  EXPECT_GE(noise_drop, 6.0);
  // Output over input this time, and fabs below bounds a loss and a gain alike.
  const double tone_change = db(rms(out, kRate + 4096, 2 * kRate - 4096) /
                                rms(input, kRate + 4096, 2 * kRate - 4096));
  EXPECT_LT(std::fabs(tone_change), 1.5);
}

TEST(NoiseReduction, AdaptiveFindsSteadyNoiseByItself) {
  const std::vector<float> input = white_noise(0.01, 5 * kRate);
  AudioBuffer buffer = buffer_of({input}, kRate);
  ASSERT_TRUE(reduce_noise_adaptive(buffer, 15.0f, 2.0f, 0.5f, 0.0f).has_value());
  // Only the last two of the five seconds are measured, so the test makes no demand on the
  // reduction before 3 s.
  const double drop = db(rms(input, 3 * kRate) / rms(buffer.channels[0], 3 * kRate));
  EXPECT_GE(drop, 2.0);
}

TEST(NoiseReduction, HissReductionLeavesLowFrequenciesAlone) {
  const std::vector<float> input = sine(1000.0, 0.3, kRate, 2 * kRate);
  AudioBuffer buffer = buffer_of({input}, kRate);
  // The last argument is the frequency from which bins are reduced. The tone at 1 kHz lies below
  // 4000 Hz, so it must pass within 0.1 dB although 24 dB of reduction is asked for.
  ASSERT_TRUE(reduce_noise_adaptive(buffer, 24.0f, 2.0f, 0.5f, 4000.0f).has_value());
  const double change = db(rms(buffer.channels[0], 4096, 2 * kRate - 4096) /
                           rms(input, 4096, 2 * kRate - 4096));
  EXPECT_LT(std::fabs(change), 0.1);
}

TEST(NoiseReduction, NoReductionGivesTheAudioBack) {
  const std::vector<float> input = white_noise(0.2, 20000);
  AudioBuffer buffer = buffer_of({input}, kRate);
  // No bin can reach this floor: a Hann window of 2048 sums to 1024, so noise with a peak of 0.2
  // stays under 0.2 * 1024 = 204.8. The 0 dB setting alone has to keep the audio.
  const ProfileFloor loud_floor(std::vector<float>(1025, 1000.0f));
  ASSERT_TRUE(reduce_noise(buffer, 0.0f, 1.0f, 0.0f, loud_floor, 0.0f).has_value());
  for (std::size_t i = 0; i < input.size(); ++i) ASSERT_NEAR(buffer.channels[0][i], input[i], 1e-5f) << i;
}

TEST(NoiseReduction, FullReductionSilencesBinsUnderTheFloor) {
  AudioBuffer buffer = buffer_of({white_noise(0.01, 20000)}, kRate);
  const ProfileFloor loud_floor(std::vector<float>(1025, 1000.0f));
  // 200 dB is a gain of 1e-10, which takes noise with a peak of 0.01 to about 1e-12, far under the
  // bound of 1e-7.
  ASSERT_TRUE(reduce_noise(buffer, 200.0f, 1.0f, 0.0f, loud_floor, 0.0f).has_value());
  // The gains start at 1 and halve the first frame's reduction; after that all is silent.
  EXPECT_LT(rms(buffer.channels[0], 2048, 20000 - 2048), 1e-7);
}

// Bins are 48000 / 2048 = 23.4375 Hz apart, so bin 1025 would start at 24023.4375 Hz. 24024 is
// just beyond that, and infinity checks that a limit too large for any bin number is handled as
// well.
TEST(NoiseReduction, FromTheNyquistFrequencyNothingIsReduced) {
  const std::vector<float> input = white_noise(0.2, 10000);
  // From 24023.4 Hz the first bin to reduce lies past the last one (1024).
  for (const float from_hz : {24024.0f, 30000.0f, INFINITY}) {
    AudioBuffer buffer = buffer_of({input}, kRate);
    const ProfileFloor loud_floor(std::vector<float>(1025, 1000.0f));
    ASSERT_TRUE(reduce_noise(buffer, 200.0f, 1.0f, 0.0f, loud_floor, from_hz).has_value());
    for (std::size_t i = 0; i < input.size(); ++i) {
      // With 200 dB and a floor above every bin, one reduced bin would show up here; the margin
      // only leaves room for rounding.
      ASSERT_NEAR(buffer.channels[0][i], input[i], 1e-5f) << from_hz << " " << i;
    }
  }
}

TEST(NoiseReduction, ShortAndEmptyChannels) {
  // This is one channel without samples, not a buffer without channels.
  AudioBuffer buffer = buffer_of({{}}, kRate);
  ASSERT_TRUE(reduce_noise_adaptive(buffer, 12.0f, 1.0f, 0.5f, 0.0f).has_value());
  EXPECT_TRUE(buffer.channels[0].empty());

  const Stft stft = Stft::create(2048, 512).value();
  // A single sample still makes two frames, and their 1025 bins each lie end to end in one flat
  // list.
  EXPECT_EQ(track_noise_floor(std::vector<float>{0.5f}, 1.0f, stft).size(), 2u * 1025u);
  AudioBuffer one = buffer_of({{0.5f}}, kRate);
  ASSERT_TRUE(reduce_noise_adaptive(one, 12.0f, 1.0f, 0.5f, 0.0f).has_value());
  ASSERT_EQ(one.channels[0].size(), 1u);
  // Length and finiteness are all that is required of a single sample; its level is left open.
  EXPECT_TRUE(std::isfinite(one.channels[0][0]));
}

TEST(NoiseReduction, SmoothingIsClampedBelowOne) {
  const std::vector<float> input = white_noise(0.01, 30000);
  const ProfileFloor loud_floor(std::vector<float>(1025, 1000.0f));
  AudioBuffer one = buffer_of({input}, kRate);
  AudioBuffer clamped = buffer_of({input}, kRate);
  ASSERT_TRUE(reduce_noise(one, 200.0f, 1.0f, 1.0f, loud_floor, 0.0f).has_value());
  ASSERT_TRUE(reduce_noise(clamped, 200.0f, 1.0f, 0.98f, loud_floor, 0.0f).has_value());
  // The gains start at 1, and a smoothing of 1 would hold them there for good. Exact equality with
  // the 0.98 run shows that 1 is cut to 0.98.
  EXPECT_EQ(one.channels, clamped.channels);
  // With 0.98 the gains fall slowly: the noise is still there after the first frames.
  EXPECT_GT(rms(one.channels[0], 2048, 4096), 0.5 * rms(input, 2048, 4096));
  AudioBuffer fast = buffer_of({input}, kRate);
  ASSERT_TRUE(reduce_noise(fast, 200.0f, 1.0f, 0.0f, loud_floor, 0.0f).has_value());
  // Without smoothing the same span is silent, so the noise left in the check above is due to the
  // smoothing alone.
  EXPECT_LT(rms(fast.channels[0], 2048, 4096), 1e-7);
}

TEST(NoiseReduction, SteadySineFarAboveTheFloorPasses) {
  const std::vector<float> input = sine(1000.0, 0.5, kRate, kRate);
  AudioBuffer buffer = buffer_of({input}, kRate);
  // The tone's strongest bin has a magnitude above 200, over 100 dB higher than this floor, so
  // even a 30 dB setting must leave the tone alone.
  const ProfileFloor quiet_floor(std::vector<float>(1025, 0.001f));
  ASSERT_TRUE(reduce_noise(buffer, 30.0f, 2.0f, 0.5f, quiet_floor, 0.0f).has_value());
  EXPECT_NEAR(db(rms(buffer.channels[0], 4096, kRate - 4096) / rms(input, 4096, kRate - 4096)),
              0.0, 0.05);
}

TEST(NoiseReduction, OneProfileServesEveryChannelAlike) {
  const std::vector<float> input = noise_then_tone();
  const ProfileFloor profile(learn_profile({input.begin(), input.begin() + kRate}));
  AudioBuffer mono = buffer_of({input}, kRate);
  AudioBuffer stereo = buffer_of({input, input}, kRate);
  ASSERT_TRUE(reduce_noise(mono, 15.0f, 2.0f, 0.5f, profile, 0.0f).has_value());
  ASSERT_TRUE(reduce_noise(stereo, 15.0f, 2.0f, 0.5f, profile, 0.0f).has_value());
  EXPECT_EQ(stereo.channels[0], mono.channels[0]);
  // The second channel must match a mono run exactly; gains carried over from the first channel
  // would make it differ.
  EXPECT_EQ(stereo.channels[1], mono.channels[0]);
}

TEST(NoiseProfile, LearnsTheMeanMagnitudeOfEveryBin) {
  // The frequency is 2343.75 Hz, which makes exactly 100 cycles in 2048 samples, so the tone sits
  // on bin 100 and does not spread to distant bins such as 300.
  const NoiseProfile profile = learn_noise_profile({sine(48000.0 * 100 / 2048, 1.0, kRate, kRate)}).value();
  EXPECT_EQ(profile.size, 2048u);
  ASSERT_EQ(profile.magnitudes.size(), 1025u);
  // A full-scale sine on bin 100 under a Hann window: magnitude 2048 / 4.
  EXPECT_NEAR(profile.magnitudes[100], 512.0f, 1.0f);
  EXPECT_LT(profile.magnitudes[300], 0.01f);
  // Having no channels to learn from is not an error: it gives a profile of the usual length
  // filled with zeros.
  const NoiseProfile empty = learn_noise_profile({}).value();
  EXPECT_EQ(empty.magnitudes, std::vector<float>(1025, 0.0f));
}

TEST(NoiseReduction, RunningFloorMatchesTheTrackedFloorList) {
  const ChannelList input = {white_noise(0.02, 2 * kRate, 1), noise_then_tone()};
  const Stft stft = Stft::create(2048, 512).value();
  // The growth factor per frame: there are 48000 / 512 = 93.75 frames a second, so this is
  // 10^0.0016, about 1.0037, or 3 dB of amplitude a second. It has to agree with the rate of the
  // adaptive path, or the exact comparison at the end fails.
  const float rise = std::pow(10.0f, 0.15f / (48000.0f / 512.0f));
  std::vector<std::vector<float>> floors;
  for (const auto& channel : input) floors.push_back(track_noise_floor(channel, rise, stft));
  AudioBuffer listed = buffer_of(input, kRate);
  ASSERT_TRUE(reduce_noise(listed, 15.0f, 2.0f, 0.5f, TrackedFloor(std::move(floors), 1025), 0.0f));
  AudioBuffer adaptive = buffer_of(input, kRate);
  ASSERT_TRUE(reduce_noise_adaptive(adaptive, 15.0f, 2.0f, 0.5f, 0.0f));
  EXPECT_EQ(adaptive.channels, listed.channels);
}

TEST(RunningFloor, FramesOutOfTurnGetZeros) {
  const RunningFloor floor(1, 4, 1.0f);
  const std::vector<float> magnitudes(4, 1.0f);
  // The 9s show whether a refused call really writes its zeros.
  std::vector<float> out(4, 9.0f);
  floor.floor(0, 1, magnitudes, out);  // frame 0 has not been asked yet
  EXPECT_EQ(out, std::vector<float>(4, 0.0f));
  floor.floor(0, 0, magnitudes, out);
  // The refused call left no trace: frame 0 still gets its first floor, 0.3 times its magnitudes.
  EXPECT_EQ(out, std::vector<float>(4, 0.3f));
  floor.floor(1, 0, magnitudes, out);  // no such channel
  EXPECT_EQ(out, std::vector<float>(4, 0.0f));
}

TEST(TrackedFloor, AskedPastItsListsWritesZeros) {
  // Eight values with four bins a frame make two frames, so frame 1 is the last one and frame 2
  // the first past the end.
  const TrackedFloor floor({std::vector<float>(2 * 4, 0.5f)}, 4);
  std::vector<float> out(4, 9.0f);
  // Empty magnitudes are enough here, as the floor comes from the stored list.
  floor.floor(0, 1, {}, out);
  EXPECT_EQ(out, std::vector<float>(4, 0.5f));
  floor.floor(0, 2, {}, out);
  EXPECT_EQ(out, std::vector<float>(4, 0.0f));
  // Filled with 9 again because the check before left zeros, which would pass even if nothing were
  // written.
  out.assign(4, 9.0f);
  floor.floor(1, 0, {}, out);
  EXPECT_EQ(out, std::vector<float>(4, 0.0f));
}

}  // namespace
}  // namespace sound_app::dsp
