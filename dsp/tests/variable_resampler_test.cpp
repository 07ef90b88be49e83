#include "dsp/effects/variable_resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/tests/effect_test_support.h"

namespace sound_app::dsp {
namespace {

constexpr double kRate = 48000.0;

// Resamples one channel at a fixed ratio, in blocks of 500 frames.
std::vector<float> resampled(const std::vector<float>& input, double ratio) {
  VariableResampler resampler(1, 0.25, 4.25, ratio);
  std::vector<float> output;
  for (std::size_t start = 0; start < input.size(); start += 500) {
    const float* block = input.data() + start;
    resampler.process(&block, std::min<std::size_t>(500, input.size() - start),
                      [&](const std::vector<std::vector<float>>& piece, std::size_t count) {
                        output.insert(output.end(), piece[0].begin(),
                                      piece[0].begin() + static_cast<std::ptrdiff_t>(count));
                      });
  }
  return output;
}

struct Crossings {
  double first = 0.0;
  double last = 0.0;
  std::size_t count = 0;
};

// The upward zero crossings from `from` on, placed between frames linearly.
Crossings upward_crossings(const std::vector<float>& samples, std::size_t from) {
  Crossings found;
  for (std::size_t i = from + 1; i < samples.size(); ++i) {
    if (samples[i - 1] < 0.0F && samples[i] >= 0.0F) {
      const double at = static_cast<double>(i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]);
      if (found.count == 0) found.first = at;
      found.last = at;
      ++found.count;
    }
  }
  return found;
}

TEST(VariableResampler, KeepsASinesFrequencyAndLevel) {
  constexpr double kHz = 1000.0;
  constexpr float kAmplitude = 0.5F;
  const std::vector<float> input = testing::sine(96000, kHz, kRate, kAmplitude);
  for (const double ratio : {0.5, 0.75, 1.0, 1.5, 2.0}) {
    const std::vector<float> output = resampled(input, ratio);
    // Away from the start, where the sine begins from silence.
    const Crossings crossings = upward_crossings(output, 1000);
    ASSERT_GT(crossings.count, 100U) << ratio;
    const double cycles_per_frame =
        static_cast<double>(crossings.count - 1) / (crossings.last - crossings.first);
    EXPECT_NEAR(cycles_per_frame, kHz * ratio / kRate, 1e-6) << ratio;
    // Whole periods only, between the first and last crossing.
    const auto from = static_cast<std::size_t>(std::round(crossings.first));
    const auto to = static_cast<std::size_t>(std::round(crossings.last));
    const double level = testing::rms(output, from, to) * std::sqrt(2.0) / kAmplitude;
    EXPECT_NEAR(testing::to_db(level), 0.0, 0.1) << ratio;
  }
}

TEST(VariableResampler, LeavesNoAliasOfAToneAboveTheNewNyquistFrequency) {
  const std::vector<float> input = testing::sine(96000, 0.9 * kRate / 2.0, kRate, 0.5F);
  const double input_level = testing::rms(input, 0, input.size());
  for (const double ratio : {2.0, 1.25, 4.0}) {
    const std::vector<float> output = resampled(input, ratio);
    // Past the filter's answer to the tone's start, and before its end.
    const double alias = testing::rms(output, 500, output.size() - 500) / input_level;
    EXPECT_LT(testing::to_db(alias), -70.0) << ratio;
  }
}

TEST(VariableResampler, KeepsFrameCountsBalancedWhileTheRatioChanges) {
  constexpr std::size_t kBlock = 256;
  VariableResampler resampler(2, 0.25, 4.25, 1.0);
  const ChannelList input = testing::noise_channels(2, kBlock, 7);
  const std::array<const float*, 2> block = {input[0].data(), input[1].data()};
  // Input time the output covers: each output frame stands for `ratio` input frames.
  double covered = 0.0;
  std::size_t fed = 0;
  for (std::size_t round = 0; round < 1500; ++round) {
    const double ratio = std::exp2(2.0 * std::sin(static_cast<double>(round) * 0.01));
    resampler.set_ratio(ratio);
    std::size_t produced = 0;
    resampler.process(block.data(), kBlock,
                      [&](const std::vector<std::vector<float>>&, std::size_t count) {
                        produced += count;
                      });
    fed += kBlock;
    covered += static_cast<double>(produced) * ratio;
    // The next output frame waits for the input its filter spans, and no longer.
    const auto waited_for = static_cast<double>(fed - resampler.lookahead(ratio));
    ASSERT_GE(covered, waited_for) << round;
    ASSERT_LT(covered, waited_for + ratio) << round;
  }
}

}  // namespace
}  // namespace sound_app::dsp
