/*
 * Checks the bytes written for tones of known bin and level. The output is one flat array of
 * columns, each with its lowest bin first; column c shows transform frame first + c, with frames
 * 512 samples apart. Levels run from 0 at the floor in dB to 255 at full scale.
 */
#include "dsp/analysis/spectrogram.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "dsp/tests/signals.h"

namespace sound_app::dsp {
namespace {

using testing::sine;

// Built on first use and then shared by the tests.
const Stft& stft_2048() {
  static const Stft stft = Stft::create(2048, 512).value();
  return stft;
}

TEST(SpectrogramColumns, FullScaleSineOnABinReadsFullScale) {
  const auto x = sine(48000.0 * 100 / 2048, 1.0, 48000, 48000);
  std::vector<std::uint8_t> out(4 * 1025, 0);
  // A full-scale sine on a bin has a magnitude of 2048 / 4 = 512, so the factor 1 / 512 brings it
  // to 1, which is 0 dB.
  spectrogram_columns(out, 1025, x, stft_2048(), 20, 1.0f / 512.0f, -110.0f);
  for (std::size_t c = 0; c < 4; ++c) {
    const auto column = std::span(out).subspan(c * 1025, 1025);
    EXPECT_EQ(column[100], 255) << c;
    // max_element returns the first maximum, so no bin below 100 may reach 255 either.
    EXPECT_EQ(std::max_element(column.begin(), column.end()) - column.begin(), 100) << c;
    EXPECT_LT(column[400], 40) << c;
  }
}

TEST(SpectrogramColumns, FrameZeroIsCentredOnSampleZero) {
  // Samples only in the first half of frame 0's window would be read by a frame that
  // starts at sample 0; centred, frame 0 sees nothing of them.
  std::vector<float> x(4096, 0.0f);
  const auto tone = sine(48000.0 * 50 / 2048, 1.0, 48000, 1024);
  std::copy(tone.begin(), tone.end(), x.begin() + 1024);
  std::vector<std::uint8_t> out(2 * 1025, 0);
  spectrogram_columns(out, 1025, x, stft_2048(), 0, 1.0f / 512.0f, -110.0f);
  EXPECT_EQ(out[50], 0);           // frame 0: samples -1024 .. 1024
  EXPECT_GT(out[1025 + 50], 200);  // frame 1: samples -512 .. 1536
}

TEST(SpectrogramColumns, FramesPastTheEndAreZero) {
  const auto x = sine(1000.0, 1.0, 48000, 3000);
  // The 7s show that zeros are really written. Frame 100 is centred on sample 51200, far past the
  // 3000 samples.
  std::vector<std::uint8_t> out(3 * 1025, 7);
  spectrogram_columns(out, 1025, x, stft_2048(), 100, 1.0f / 512.0f, -110.0f);
  EXPECT_EQ(out, std::vector<std::uint8_t>(3 * 1025, 0));
  // Far beyond, where the frame start would overflow, too.
  std::vector<std::uint8_t> far(1025, 7);
  spectrogram_columns(far, 1025, x, stft_2048(), ~std::uint64_t{0} - 2, 1.0f / 512.0f, -110.0f);
  EXPECT_EQ(far, std::vector<std::uint8_t>(1025, 0));
}

TEST(SpectrogramColumns, TallColumnsKeepTheirExtraBytesAndShortLastColumnsFill) {
  const auto x = sine(48000.0 * 100 / 2048, 1.0, 48000, 48000);
  std::vector<std::uint8_t> tall(2 * 1100, 0);
  spectrogram_columns(tall, 1100, x, stft_2048(), 10, 1.0f / 512.0f, -110.0f);
  for (std::size_t c = 0; c < 2; ++c) {
    EXPECT_EQ(tall[c * 1100 + 100], 255);
    for (std::size_t j = 1025; j < 1100; ++j) ASSERT_EQ(tall[c * 1100 + j], 0) << j;
  }
  // The second column has room for only 200 bytes and gets the lowest 200 bins, bin 100 among
  // them.
  std::vector<std::uint8_t> partial(1025 + 200, 0);
  spectrogram_columns(partial, 1025, x, stft_2048(), 10, 1.0f / 512.0f, -110.0f);
  EXPECT_EQ(partial[1025 + 100], 255);
}

TEST(SpectrogramColumns, LevelsMapLinearlyBetweenFloorAndZero) {
  // A sine at -55 dB on a bin: half way between -110 and 0.
  const double amplitude = std::pow(10.0, -55.0 / 20.0);
  const auto x = sine(48000.0 * 100 / 2048, amplitude, 48000, 48000);
  std::vector<std::uint8_t> out(1025, 0);
  spectrogram_columns(out, 1025, x, stft_2048(), 30, 1.0f / 512.0f, -110.0f);
  // 255 * (110 - 55) / 110 = 127.5, so the margin of 1 allows rounding either way.
  EXPECT_NEAR(out[100], 127, 1);
}

}  // namespace
}  // namespace sound_app::dsp
