#include "dsp/analysis/short_noises.h"

#include <gtest/gtest.h>

#include "dsp/tests/signals.h"

namespace sound_app::dsp {
namespace {

using testing::buffer_of;
using testing::white_noise;

constexpr std::uint32_t kRate = 48000;

std::shared_ptr<const AudioBuffer> shared(AudioBuffer buffer) {
  return std::make_shared<const AudioBuffer>(std::move(buffer));
}

// Room tone at -60 dBFS with 2 ms clicks (a short burst of loud noise) at the given frames.
std::vector<float> room_tone_with_clicks(std::size_t frames, const std::vector<std::size_t>& at) {
  std::vector<float> x = white_noise(0.001, frames, 77);
  const std::vector<float> burst = white_noise(0.5, 96, 991);
  for (const std::size_t start : at) {
    for (std::size_t i = 0; i < burst.size() && start + i < frames; ++i) x[start + i] += burst[i];
  }
  return x;
}

TEST(ShortNoises, EmptyBuffersGiveNoHits) {
  EXPECT_TRUE(find_short_noises_job(shared(buffer_of({}, kRate))).empty());
  EXPECT_TRUE(find_short_noises_job(shared(buffer_of({{}, {}}, kRate))).empty());
  EXPECT_TRUE(find_short_noises_job(nullptr).empty());
}

TEST(ShortNoises, SteadyNoiseGivesNoHit) {
  EXPECT_TRUE(find_short_noises_job(shared(buffer_of({white_noise(0.1, 5 * kRate)}, kRate))).empty());
}

TEST(ShortNoises, FindsAClickInRoomTone) {
  const std::size_t click = 2 * kRate + 1000;
  const auto hits = find_short_noises_job(
      shared(buffer_of({room_tone_with_clicks(4 * kRate, {click})}, kRate)));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_LE(hits[0].start, click);
  EXPECT_GE(hits[0].end, click + 96);
  EXPECT_LT(hits[0].end - hits[0].start, kRate / 4);
  EXPECT_GE(hits[0].low_hz, 40.0f);
  EXPECT_LE(hits[0].high_hz, 24000.0f);
  EXPECT_LT(hits[0].low_hz, hits[0].high_hz);
}

TEST(ShortNoises, LongRaisedStretchesAreNoShortNoise) {
  // One second of loud noise in room tone stays raised for far more than W = 46 hops.
  std::vector<float> x = white_noise(0.001, 4 * kRate, 5);
  const auto loud = white_noise(0.5, kRate, 6);
  for (std::size_t i = 0; i < kRate; ++i) x[kRate + i] += loud[i];
  const auto hits = find_short_noises_job(shared(buffer_of({x}, kRate)));
  for (const AnalysisHit& hit : hits) {
    // Only the edges of the burst may stand out on their own, never the burst as a whole.
    EXPECT_LT(hit.end - hit.start, kRate / 2);
  }
}

TEST(ShortNoises, ListsAtMostTheFirstFiveHundredInTimeOrder) {
  std::vector<std::size_t> clicks;
  for (std::size_t k = 0; k < 600; ++k) clicks.push_back(kRate / 2 + k * (kRate / 4));
  const std::size_t frames = clicks.back() + kRate;
  const auto hits =
      find_short_noises_job(shared(buffer_of({room_tone_with_clicks(frames, clicks)}, kRate)));
  ASSERT_EQ(hits.size(), 500u);
  for (std::size_t k = 0; k < hits.size(); ++k) {
    EXPECT_LE(hits[k].start, clicks[k]) << k;
    EXPECT_GE(hits[k].end, clicks[k] + 96) << k;
    if (k > 0) {
      EXPECT_GT(hits[k].start, hits[k - 1].start);
    }
  }
}

}  // namespace
}  // namespace sound_app::dsp
