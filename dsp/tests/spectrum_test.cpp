/*
 * Checks that spectrum_db turns a list of channels and an FFT size into one dB level per bin, or
 * an error for a bad size. The sines sit on exact bin centres, so the expected level can be worked
 * out by hand and read at a known index.
 */
#include "dsp/analysis/spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "dsp/tests/signals.h"

namespace sound_app::dsp {
namespace {

using testing::sine;

TEST(SpectrumDb, RefusesSizesThatAreNotPowersOfTwoInRange) {
  // 32 and 131072 are powers of two just outside the range; 3000 is inside it but no power of two.
  for (const std::size_t size : {0u, 32u, 3000u, 131072u}) {
    const auto levels = spectrum_db({{0.0f}}, size);
    ASSERT_FALSE(levels.has_value()) << size;
    EXPECT_EQ(levels.error(),
              base::AudioError::invalid_request("FFT size must be a power of two from 64 to 65536"));
  }
  EXPECT_TRUE(spectrum_db({std::vector<float>(70000, 0.1f)}, 65536).has_value());
}

TEST(SpectrumDb, NoChannelsReadsTheFloor) {
  const auto levels = spectrum_db({}, 1024);
  ASSERT_TRUE(levels.has_value());
  EXPECT_EQ(*levels, std::vector<float>(513, -160.0f));
}

TEST(SpectrumDb, FullScaleSineOnABinReadsZeroDb) {
  const std::size_t n = 4096;
  // 1171.875 Hz, which is 100 whole cycles in each 4096-sample frame.
  const double hz = 48000.0 * 100 / n;  // bin 100
  const auto levels = spectrum_db({sine(hz, 1.0, 48000, 48000)}, n);
  ASSERT_TRUE(levels.has_value());
  ASSERT_EQ(levels->size(), n / 2 + 1);
  EXPECT_NEAR((*levels)[100], 0.0f, 0.05f);
  EXPECT_EQ(std::max_element(levels->begin(), levels->end()) - levels->begin(), 100);
}

TEST(SpectrumDb, ShortChannelsGiveOneZeroPaddedFrame) {
  // A frame of 100 samples at the start: padded, so it reads lower than the full frame.
  const std::vector<float> x = sine(48000.0 * 8 / 256, 1.0, 48000, 100);
  const auto levels = spectrum_db({x}, 256);
  ASSERT_TRUE(levels.has_value());
  EXPECT_LT((*levels)[8], -1.0f);
  EXPECT_GT((*levels)[8], -30.0f);
}

TEST(SpectrumDb, AveragesOverChannels) {
  const std::vector<float> loud = sine(48000.0 * 10 / 512, 1.0, 48000, 4096);
  const auto one = spectrum_db({loud}, 512);
  const auto with_silence = spectrum_db({loud, std::vector<float>(4096, 0.0f)}, 512);
  ASSERT_TRUE(one && with_silence);
  // A silent second channel halves the mean amplitude: 20 * log10(0.5) = -6.02 dB. Averaging power
  // would give -3.01 dB.
  EXPECT_NEAR((*with_silence)[10], (*one)[10] - 6.02f, 0.01f);
}

}  // namespace
}  // namespace sound_app::dsp
