/*
 * Edits a rectangle of time and frequency in tones of known pitch, then checks the level inside it
 * and the samples around it. A region is given as start frame, end frame, lowest and highest
 * frequency; a weight callback shapes the edit, a mode picks its kind, and an optional list of
 * flags picks the channels. The buffer is changed in place, so results are compared with a saved
 * copy or a freshly made sine. Levels are measured some way inside the region, clear of the
 * transitions at its borders.
 */
#include "dsp/analysis/spectral_region.h"

#include <gtest/gtest.h>

#include "dsp/tests/signals.h"

namespace sound_app::dsp {
namespace {

using testing::buffer_of;
using testing::rms;
using testing::sine;

constexpr std::uint32_t kRate = 48000;
// Full weight at every point, so the region alone bounds the edit.
const SpectralWeight kEverywhere = [](std::uint64_t, float) { return 1.0f; };

// Every channel holds the same sine, so a difference between channels can only come from the edit.
AudioBuffer tone(double hz, double amplitude, std::size_t frames, std::size_t channels = 1) {
  ChannelList list(channels, sine(hz, amplitude, kRate, frames));
  return buffer_of(std::move(list), kRate);
}

TEST(SpectralRegion, EmptyRegionsAreRefused) {
  AudioBuffer buffer = tone(1000.0, 0.5, 10000);
  const auto before = buffer.channels;
  // In turn: no length, a start exactly at the end of the 10000 frames, and an end before the
  // start.
  for (const SpectralRegion region : {SpectralRegion{500, 500, 0, 1000},
                                      SpectralRegion{10000, 12000, 0, 1000},
                                      SpectralRegion{600, 500, 0, 1000}}) {
    const auto result = attenuate_spectral_region(buffer, region, kEverywhere,
                                                  SpectralEditMode::Remove, 0.0f, std::nullopt);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), base::AudioError::invalid_request("empty region"));
  }
  // A refused edit leaves every sample exactly as it was.
  EXPECT_EQ(buffer.channels, before);
  // Without channels there is no audio for a region to lie in, so this is refused too.
  AudioBuffer none = buffer_of({}, kRate);
  EXPECT_FALSE(attenuate_spectral_region(none, {0, 10, 0, 100}, kEverywhere,
                                         SpectralEditMode::Remove, 0.0f, std::nullopt));
}

TEST(SpectralRegion, RemoveSilencesAToneInsideTheRegion) {
  AudioBuffer buffer = tone(3000.0, 0.4, 48000);
  ASSERT_TRUE(attenuate_spectral_region(buffer, {12000, 36000, 2500, 3500}, kEverywhere,
                                        SpectralEditMode::Remove, 0.0f, std::nullopt));
  // The tone's RMS is 0.4 / sqrt(2) = 0.283, so 0.02 asks for a drop of at least 23 dB.
  EXPECT_LT(rms(buffer.channels[0], 20000, 28000), 0.02);
  // Far outside the context nothing changed.
  const auto original = sine(3000.0, 0.4, kRate, 48000);
  // Exact equality, because samples this far away must not be rewritten, not even with rounding
  // errors.
  for (std::size_t i = 0; i < 7000; ++i) ASSERT_EQ(buffer.channels[0][i], original[i]) << i;
}

TEST(SpectralRegion, QuieterLowersByTheAmountAndBeyond144ActsAsRemove) {
  const auto original = sine(3000.0, 0.4, kRate, 48000);
  AudioBuffer quieter = tone(3000.0, 0.4, 48000);
  ASSERT_TRUE(attenuate_spectral_region(quieter, {12000, 36000, 2500, 3500}, kEverywhere,
                                        SpectralEditMode::Quieter, 18.0f, std::nullopt));
  // 18 dB down is a factor of 10^(-18 / 20) = 0.126.
  EXPECT_NEAR(rms(quieter.channels[0], 20000, 28000) / rms(original, 20000, 28000), 0.126, 0.01);

  AudioBuffer removed = tone(3000.0, 0.4, 48000);
  AudioBuffer deep = tone(3000.0, 0.4, 48000);
  ASSERT_TRUE(attenuate_spectral_region(removed, {12000, 36000, 2500, 3500}, kEverywhere,
                                        SpectralEditMode::Remove, 0.0f, std::nullopt));
  // The amount is negative here and positive above, yet both lower the level; only its size
  // counts.
  ASSERT_TRUE(attenuate_spectral_region(deep, {12000, 36000, 2500, 3500}, kEverywhere,
                                        SpectralEditMode::Quieter, -150.0f, std::nullopt));
  EXPECT_EQ(removed.channels, deep.channels);
}

TEST(SpectralRegion, KeepOnlyLeavesTheTimeOutsideItsMarginsUntouched) {
  const auto low = sine(200.0, 0.3, kRate, 48000);
  const auto high = sine(5000.0, 0.3, kRate, 48000);
  std::vector<float> mixed(48000);
  for (std::size_t i = 0; i < mixed.size(); ++i) mixed[i] = low[i] + high[i];
  AudioBuffer buffer = buffer_of({mixed}, kRate);
  ASSERT_TRUE(attenuate_spectral_region(buffer, {20000, 30000, 4000, 6000}, kEverywhere,
                                        SpectralEditMode::KeepOnly, 0.0f, std::nullopt));
  const auto& out = buffer.channels[0];
  // Inside the span only the 5 kHz tone is left.
  EXPECT_NEAR(rms(out, 22000, 28000), rms(high, 22000, 28000), 0.01);
  // The context starts at 15904; frames 16 to 56 are edited, so the write-back zone runs
  // from 15904 + 16 * 256 - 1024 to 15904 + 56 * 256 + 1024.
  for (std::size_t i = 0; i < 18976; ++i) ASSERT_EQ(out[i], mixed[i]) << i;
  // With the numbers above, 15904 + 4096 - 1024 = 18976 and 15904 + 14336 + 1024 = 31264, the
  // bounds of these two loops.
  for (std::size_t i = 31264; i < out.size(); ++i) ASSERT_EQ(out[i], mixed[i]) << i;
  // The first sample of the zone does change, so the lower bound is exact and not just generous.
  EXPECT_NE(out[18976], mixed[18976]);
}

TEST(SpectralRegion, RepairAtTheEndOfTheFileFadesTowardsSilence) {
  // The region reaches the last frame, so there is no audio after it that a repair could lead
  // into.
  AudioBuffer buffer = tone(1000.0, 0.5, 40000);
  ASSERT_TRUE(attenuate_spectral_region(buffer, {30000, 40000, 500, 1500}, kEverywhere,
                                        SpectralEditMode::Repair, 0.0f, std::nullopt));
  const auto& out = buffer.channels[0];
  EXPECT_NEAR(rms(out, 25000, 29000), 0.5 / std::sqrt(2.0), 0.01);
  EXPECT_LT(rms(out, 38500, 40000), 0.15);
  // An even drop over the whole region could pass the bound before this; the end must also be
  // quieter than the beginning.
  EXPECT_LT(rms(out, 38500, 40000), rms(out, 31000, 32500));
}

TEST(SpectralRegion, ChannelChoiceSkipsChannels) {
  const auto original = sine(3000.0, 0.4, kRate, 30000);
  // The second list is shorter than the channel count: channel 1 has no entry and is edited as if
  // it were marked true.
  for (const auto& choice : {std::vector<bool>{false, true}, std::vector<bool>{false}}) {
    AudioBuffer buffer = tone(3000.0, 0.4, 30000, 2);
    ASSERT_TRUE(attenuate_spectral_region(buffer, {10000, 20000, 2500, 3500}, kEverywhere,
                                          SpectralEditMode::Remove, 0.0f, choice));
    EXPECT_EQ(buffer.channels[0], original);
    EXPECT_LT(rms(buffer.channels[1], 13000, 17000), 0.02);
  }
}

TEST(SpectralRegion, BandAboveNyquistIsCappedAndWeightShapesTheEdit) {
  // The region's top of 90000 Hz lies beyond the Nyquist frequency of 24000 Hz; the tone at 20 kHz
  // is within what remains.
  AudioBuffer buffer = tone(20000.0, 0.4, 30000);
  ASSERT_TRUE(attenuate_spectral_region(buffer, {10000, 20000, 19000, 90000}, kEverywhere,
                                        SpectralEditMode::Remove, 0.0f, std::nullopt));
  EXPECT_LT(rms(buffer.channels[0], 13000, 17000), 0.02);

  // A weight of 0 everywhere changes nothing audible.
  AudioBuffer untouched = tone(3000.0, 0.4, 30000);
  const auto original = untouched.channels[0];
  // The callback returns NaN, which has to count as a weight of 0. If it got into the gains, the
  // samples would turn into NaN and fail the comparison below.
  ASSERT_TRUE(attenuate_spectral_region(
      untouched, {10000, 20000, 2500, 3500}, [](std::uint64_t, float) { return NAN; },
      SpectralEditMode::Remove, 0.0f, std::nullopt));
  for (std::size_t i = 0; i < original.size(); ++i) {
    ASSERT_NEAR(untouched.channels[0][i], original[i], 1e-5f) << i;
  }
}

}  // namespace
}  // namespace sound_app::dsp
