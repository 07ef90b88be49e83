/*
 * Checks the Stft set-up, its window and its raw transforms against values known from the
 * mathematics. A set-up comes from create, which can refuse; forward then turns size samples into
 * size / 2 + 1 complex bins and inverse goes back, with neither applying the window or any
 * scaling. Callers supply the buffers, and one const set-up may serve several threads as long as
 * each brings its own.
 */
#include "dsp/stft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <thread>
#include <vector>

namespace sound_app::dsp {
namespace {

TEST(StftCreate, ChecksSizeAndHop) {
  struct Case {
    std::size_t size, hop;
    bool ok;
  };
  // The refused pairs sit near the limits: 513 is one more than half of 1024, and 96 lies within
  // the size range but is no power of two.
  const std::vector<Case> cases = {
      {64, 32, true},      {32768, 16384, true}, {2048, 512, true}, {1024, 1, true},
      {32, 16, false},     {65536, 1024, false}, {1000, 100, false}, {1024, 0, false},
      {1024, 513, false},  {0, 0, false},        {96, 48, false},
  };
  for (const auto& c : cases) {
    const auto stft = Stft::create(c.size, c.hop);
    EXPECT_EQ(stft.has_value(), c.ok) << c.size << "/" << c.hop;
    // EXPECT_EQ does not stop the test, so a set-up that was wrongly accepted must not be asked
    // for its error.
    if (!c.ok && !stft.has_value()) {
      EXPECT_EQ(stft.error().message(),
                "invalid request: STFT size must be a power of two from 64 to 32768, hop at "
                "most half");
    }
  }
}

TEST(StftWindow, IsPeriodicHann) {
  const auto stft = Stft::create(64, 32);
  ASSERT_TRUE(stft.has_value());
  const auto window = stft->window();
  ASSERT_EQ(window.size(), 64U);
  // The window is 0.5 - 0.5 * cos(2 * pi * i / 64), which gives 0 at i = 0, 0.5 at a quarter and 1
  // at the half.
  EXPECT_EQ(window[0], 0.0F);
  EXPECT_EQ(window[32], 1.0F);
  EXPECT_EQ(window[16], 0.5F);
  EXPECT_EQ(window[48], 0.5F);
  // Periodic, not symmetric: the last sample is the second one again, not 0.
  EXPECT_GT(window[63], 0.0F);
  EXPECT_NEAR(window[63], window[1], 1e-6F);
}

TEST(StftTransforms, RoundTripMultipliesBySize) {
  const auto stft = Stft::create(256, 64);
  ASSERT_TRUE(stft.has_value());
  // Plain std::vector buffers are not FFTW-aligned by guarantee; both the aligned
  // and the copying path must give the same answer.
  std::vector<float> input(256);
  for (std::size_t i = 0; i < input.size(); ++i) {
    input[i] = std::sin(0.1F * static_cast<float>(i)) + 0.25F;
  }
  AlignedSamples aligned_input(input.begin(), input.end());
  AlignedBins aligned_bins(stft->bins());
  std::vector<std::complex<float>> plain_bins(stft->bins());
  ASSERT_TRUE(stft->forward(aligned_input, aligned_bins).has_value());
  ASSERT_TRUE(stft->forward(std::span(input).subspan(0), plain_bins).has_value());
  for (std::size_t i = 0; i < plain_bins.size(); ++i) {
    // Exact equality is meant: alignment may change the route but not a single bit of the result.
    EXPECT_EQ(plain_bins[i], aligned_bins[i]);
  }
  // Bin 0 is the plain sum of the samples. The 0.25 offset adds 256 * 0.25 = 64, and the lambda
  // sums the sine part that is left.
  EXPECT_NEAR(aligned_bins[0].real(), 64.0F + [&] {
    float sum = 0;
    for (float x : input) sum += x - 0.25F;
    return sum;
  }(), 1e-3F);

  AlignedSamples back(256);
  ASSERT_TRUE(stft->inverse(aligned_bins, back).has_value());
  for (std::size_t i = 0; i < input.size(); ++i) {
    // The inverse does not divide by the size, so a caller that wants the samples back must do so.
    EXPECT_NEAR(back[i], input[i] * 256.0F, 1e-3F);
  }
}

TEST(StftTransforms, PutsASineIntoItsBin) {
  const auto stft = Stft::create(1024, 512);
  ASSERT_TRUE(stft.has_value());
  AlignedSamples frame(1024);
  for (std::size_t i = 0; i < frame.size(); ++i) {
    frame[i] = std::cos(2.0F * std::numbers::pi_v<float> * 10.0F * static_cast<float>(i) / 1024.0F);
  }
  AlignedBins bins(stft->bins());
  ASSERT_TRUE(stft->forward(frame, bins).has_value());
  // A cosine of amplitude 1 with 10 whole cycles gives size / 2 = 512 in its bin and nothing in
  // the next, since no window spreads it.
  EXPECT_NEAR(std::abs(bins[10]), 512.0F, 1e-2F);
  EXPECT_NEAR(std::abs(bins[11]), 0.0F, 1e-2F);
}

TEST(StftTransforms, RefuseWrongLengths) {
  const auto stft = Stft::create(64, 16);
  ASSERT_TRUE(stft.has_value());
  AlignedSamples samples(64);
  AlignedSamples short_samples(63);
  // 64 samples pair with 64 / 2 + 1 = 33 bins; each call below gets one buffer that is one element
  // short.
  AlignedBins bins(33);
  AlignedBins short_bins(32);
  EXPECT_FALSE(stft->forward(short_samples, bins).has_value());
  EXPECT_FALSE(stft->forward(samples, short_bins).has_value());
  EXPECT_FALSE(stft->inverse(short_bins, samples).has_value());
  EXPECT_FALSE(stft->inverse(bins, short_samples).has_value());
}

TEST(StftTransforms, OneSetUpServesSeveralThreads) {
  const auto stft = Stft::create(2048, 512);
  ASSERT_TRUE(stft.has_value());
  std::vector<float> peaks(4);
  std::vector<std::jthread> workers;
  for (std::size_t t = 0; t < peaks.size(); ++t) {
    // The index is copied because the loop goes on changing it. The workers share the set-up and
    // write to separate elements of peaks, which is never resized while they run.
    workers.emplace_back([&, t] {
      AlignedSamples frame(2048);
      AlignedBins bins(stft->bins());
      for (int round = 0; round < 50; ++round) {
        for (std::size_t i = 0; i < frame.size(); ++i) {
          frame[i] = std::cos(2.0F * std::numbers::pi_v<float> * static_cast<float>(t + 1) *
                              static_cast<float>(i) / 2048.0F);
        }
        // A failure here returns from this worker's lambda only; its peak then stays 0 and fails
        // the check at the end.
        ASSERT_TRUE(stft->forward(frame, bins).has_value());
      }
      peaks[t] = std::abs(bins[t + 1]);
    });
  }
  // Destroying the jthreads joins them, so the peaks are complete before they are read.
  workers.clear();
  for (float peak : peaks) {
    EXPECT_NEAR(peak, 1024.0F, 0.05F);
  }
}

}  // namespace
}  // namespace sound_app::dsp
