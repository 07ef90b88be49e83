/*
 * Checks the search for the lowest and highest sample of a run against a plain loop and against
 * results written out by hand. One test sweeps start, length and NaN place over random levels; the
 * other feeds runs without numbers, with infinities and of one repeated value. Both rest on one
 * convention: NaN samples are skipped, and a run without numbers leaves low at +infinity and high
 * at -infinity.
 */
#include "dsp/analysis/sample_extremes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <random>
#include <vector>

namespace sound_app::dsp {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

SampleExtremes one_by_one(std::span<const float> samples) {
  SampleExtremes extremes;
  for (const float v : samples) {
    // What std::min and std::max give for a NaN depends on argument order, so it is dropped first.
    if (std::isnan(v)) continue;
    extremes.low = std::min(extremes.low, v);
    extremes.high = std::max(extremes.high, v);
  }
  return extremes;
}

// Every length from empty to past three vector steps, every start within a vector, with the
// extremes and a NaN at every place in turn (the first lanes included), against the samples
// taken one by one.
TEST(SampleExtremesTest, MatchTheSamplesTakenOneByOne) {
  std::mt19937 random(17);
  std::uniform_real_distribution<float> level(-1.0f, 1.0f);
  std::vector<float> samples(64);
  for (float& v : samples) v = level(random);
  for (std::size_t start = 0; start < 8; ++start) {
    for (std::size_t length = 0; start + length <= 40; ++length) {
      // The last pass, place == length, plants no NaN, so the empty run is checked too.
      for (std::size_t place = 0; place <= length; ++place) {
        std::vector<float> run(samples.begin() + static_cast<std::ptrdiff_t>(start),
                               samples.begin() + static_cast<std::ptrdiff_t>(start + length));
        if (place < length) run[place] = kNaN;
        // 1.5 lies outside the random levels, so the planted value is an extreme. It follows the
        // NaN and wraps: length 5 with place 4 puts -1.5 at index 0.
        if (length > 1) run[(place + 1) % length] = place % 2 ? 1.5f : -1.5f;
        const SampleExtremes expected = one_by_one(run);
        const SampleExtremes got = sample_extremes(run);
        ASSERT_EQ(got.low, expected.low) << "start " << start << " length " << length << " NaN at " << place;
        ASSERT_EQ(got.high, expected.high) << "start " << start << " length " << length << " NaN at " << place;
      }
    }
  }
}

TEST(SampleExtremesTest, RunsWithoutANumberOrWithInfinities) {
  struct Case {
    std::vector<float> run;
    float low;
    float high;
  };
  const std::vector<float> nans(19, kNaN);
  std::vector<float> with_infinities(21, 0.25f);
  with_infinities[0] = kNaN;
  with_infinities[9] = -kInfinity;
  with_infinities[20] = kInfinity;
  const std::vector<Case> cases{
      {{}, kInfinity, -kInfinity},
      {nans, kInfinity, -kInfinity},
      {with_infinities, -kInfinity, kInfinity},
      {std::vector<float>(33, -0.5f), -0.5f, -0.5f},
  };
  for (const Case& c : cases) {
    const SampleExtremes got = sample_extremes(c.run);
    EXPECT_EQ(got.low, c.low) << c.run.size() << " samples";
    EXPECT_EQ(got.high, c.high) << c.run.size() << " samples";
    // A low above high marks a run without numbers; the -0.5 run has them equal and still counts.
    EXPECT_EQ(got.has_number(), c.low <= c.high);
  }
}

}  // namespace
}  // namespace sound_app::dsp
