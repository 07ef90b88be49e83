/*
 * Checks the peak summary of a sound, which stores the lowest and highest value of each block of
 * frames at several block sizes. A slow reference works out the same pairs directly from the
 * samples, and each level is compared with it. Further tests cover very short, empty and NaN-only
 * sounds, and show that the result does not depend on the number of threads. Pairs are 16-bit
 * integers, so comparisons are exact.
 */
#include "editor/area/wave_summary.h"

#include <gtest/gtest.h>

#include <tbb/task_arena.h>

#include <cmath>
#include <limits>
#include <random>

namespace sound_app::editor {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The pair of frames [from, to) worked out one sample at a time.
PeakPair brute_pair(const std::vector<float>& samples, std::size_t from, std::size_t to) {
  // Tells "nothing seen yet" from a real 0. Starting from 0 instead would give a block of purely
  // positive samples a false minimum of 0.
  bool any = false;
  double low = 0, high = 0;
  // The last block of a file may be short, so its end is held to the number of samples.
  for (std::size_t i = from; i < std::min(to, samples.size()); ++i) {
    if (std::isnan(samples[i])) continue;
    low = any ? std::min<double>(low, samples[i]) : samples[i];
    high = any ? std::max<double>(high, samples[i]) : samples[i];
    any = true;
  }
  if (!any) return {0, 0};
  // Clamping comes before the cast, because converting an infinity or an out-of-range double to an
  // integer is undefined.
  const auto to_i16 = [](double v) { return static_cast<std::int16_t>(std::clamp(v, -32768.0, 32767.0)); };
  // Rounds outwards, the low end down and the high end up, so the stored pair never hides part of
  // a peak.
  return {to_i16(std::floor(low * 32767.0)), to_i16(std::ceil(high * 32767.0))};
}

dsp::AudioBuffer noisy(std::size_t frames, std::size_t channels, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> value(-1.2f, 1.2f);
  dsp::ChannelList list(channels, std::vector<float>(frames));
  for (auto& channel : list) {
    // The range goes past full scale to exercise the clamping, and about one sample in 97 is NaN.
    // The fixed seed makes a failure repeatable.
    for (float& v : channel) v = random() % 97 == 0 ? kNaN : value(random);
  }
  if (frames > 300) {
    list[0][5] = std::numeric_limits<float>::infinity();
    list[0][300] = -std::numeric_limits<float>::infinity();
  }
  return *dsp::AudioBuffer::create(std::move(list), 48000);
}

TEST(WaveSummaryTest, EveryLevelMatchesTheSamplesOneByOne) {
  // These 16461 frames just reach the 16384 level, and the extra 77 leave a short last block at
  // every level.
  const dsp::AudioBuffer audio = noisy(256 * 64 + 77, 2, 7);
  const WaveSummary summary = WaveSummary::build(audio);
  std::vector<std::uint64_t> blocks;
  for (const SummaryLevel& level : summary.levels) blocks.push_back(level.block);
  EXPECT_EQ(blocks, (std::vector<std::uint64_t>{256, 1024, 4096, 16384}));
  for (const SummaryLevel& level : summary.levels) {
    ASSERT_EQ(level.channels.size(), 2u);
    for (std::size_t c = 0; c < 2; ++c) {
      const auto& samples = audio.channels[c];
      ASSERT_EQ(level.channels[c].size(), (samples.size() + level.block - 1) / level.block) << level.block;
      for (std::size_t k = 0; k < level.channels[c].size(); ++k) {
        ASSERT_EQ(level.channels[c][k], brute_pair(samples, k * level.block, (k + 1) * level.block))
            << "block " << level.block << " pair " << k << " channel " << c;
      }
    }
  }
  // The infinities saturate.
  EXPECT_EQ(summary.levels[0].channels[0][0].second, 32767);
  // Frame 300 lies in the second block, frames 256 to 511, while the positive infinity at frame 5
  // lies in the first.
  EXPECT_EQ(summary.levels[0].channels[0][1].first, -32768);
}

TEST(WaveSummaryTest, ShortAndEmptyFilesHaveOneLevelAndSilenceAndNaNHoldZero) {
  const WaveSummary short_file = WaveSummary::build(*dsp::AudioBuffer::create({{0.5f, kNaN, -0.25f}}, 8000));
  ASSERT_EQ(short_file.levels.size(), 1u);
  EXPECT_EQ(short_file.levels[0].block, 256u);
  // −0.25 × 32767 = −8191.75 goes down to −8192, and 0.5 × 32767 = 16383.5 goes up to 16384. The
  // NaN between them is skipped.
  EXPECT_EQ(short_file.levels[0].channels[0], (std::vector<PeakPair>{{-8192, 16384}}));
  const WaveSummary nan_only = WaveSummary::build(*dsp::AudioBuffer::create({{kNaN, kNaN}}, 8000));
  EXPECT_EQ(nan_only.levels[0].channels[0], (std::vector<PeakPair>{{0, 0}}));
  const WaveSummary empty = WaveSummary::build(dsp::AudioBuffer::silent(8000, 1, 0));
  // The 256 level exists even without frames, so code that reads the first level needs no check
  // for an empty file.
  ASSERT_EQ(empty.levels.size(), 1u);
  EXPECT_TRUE(empty.levels[0].channels[0].empty());
  // A length of exactly 1024 frames has the level of 1024; one frame less has not.
  EXPECT_EQ(WaveSummary::build(dsp::AudioBuffer::silent(8000, 1, 1024)).levels.size(), 2u);
  EXPECT_EQ(WaveSummary::build(dsp::AudioBuffer::silent(8000, 1, 1023)).levels.size(), 1u);
}

TEST(WaveSummaryTest, OneThreadAndEightGiveTheSameSummary) {
  const dsp::AudioBuffer audio = noisy(1 << 20, 2, 11);
  const auto build_on = [&](int threads) {
    // The arena limits how many threads the parallel work inside execute() can use, whatever the
    // machine offers.
    tbb::task_arena arena(threads);
    return arena.execute([&] { return WaveSummary::build(audio); });
  };
  const WaveSummary one = build_on(1);
  const WaveSummary eight = build_on(8);
  ASSERT_EQ(one.levels.size(), eight.levels.size());
  for (std::size_t i = 0; i < one.levels.size(); ++i) {
    EXPECT_EQ(one.levels[i].block, eight.levels[i].block);
    EXPECT_EQ(one.levels[i].channels, eight.levels[i].channels) << i;
  }
  ParallelSummaryBuilder builder;
  EXPECT_EQ(builder.build(nullptr), nullptr);
  // The builder takes shared audio and passes null through; for real audio it must agree with the
  // direct build, sampled here at the 4096 level.
  const SharedSummary built = builder.build(std::make_shared<const dsp::AudioBuffer>(audio));
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->levels[2].channels, one.levels[2].channels);
}

}  // namespace
}  // namespace sound_app::editor
