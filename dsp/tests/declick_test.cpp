/*
 * Checks the repair of clicks and clipped tops, which declick_channels and declip_channels carry
 * out in place, and the interpolation of a single gap by bridge_gap. Signals that need repair are
 * compared with their expected shape, while short, smooth or otherwise unsuitable ones must come
 * back bit for bit.
 */
#include "dsp/noise/declick.h"

#include <gtest/gtest.h>

#include <cmath>

#include "dsp/tests/signals.h"

namespace sound_app::dsp {
namespace {

using testing::buffer_of;
using testing::sine;

TEST(BridgeGap, JoinsTheNeighboursWithTheirSlopes) {
  // A straight line through the gap is rebuilt exactly.
  std::vector<float> line(12);
  for (std::size_t i = 0; i < line.size(); ++i) line[i] = 0.1f * static_cast<float>(i);
  std::vector<float> damaged = line;
  for (std::size_t i = 4; i <= 7; ++i) damaged[i] = 5.0f;
  // Both bounds are inclusive, so samples 4 to 7 are all rewritten and none of the 5.0 values may
  // influence the result.
  bridge_gap(damaged, 4, 7);
  for (std::size_t i = 0; i < line.size(); ++i) EXPECT_NEAR(damaged[i], line[i], 1e-5f) << i;
}

TEST(Declick, ShortChannelsAreLeftAlone) {
  AudioBuffer buffer = buffer_of({{0, 0, 0, 0.9f, 0, 0, 0}}, 48000);
  const auto before = buffer.channels;
  declick_channels(buffer, 4.0f);
  EXPECT_EQ(buffer.channels, before);

  // All four samples exceed the level of 0.5, so there is no unclipped neighbour to rebuild from.
  AudioBuffer clip = buffer_of({{0.9f, 0.9f, 0.9f, 0.9f}}, 48000);
  const auto clipped = clip.channels;
  declip_channels(clip, 0.5f);
  EXPECT_EQ(clip.channels, clipped);
}

TEST(Declick, RemovesASpikeInSilence) {
  std::vector<float> x(4096, 0.0f);
  x[1000] = 0.5f;
  AudioBuffer buffer = buffer_of({x}, 48000);
  declick_channels(buffer, 9.0f);
  // Exact zeros are expected: a bridge between silent neighbours with no slope is itself silent.
  for (std::size_t i = 0; i < x.size(); ++i) ASSERT_EQ(buffer.channels[0][i], 0.0f) << i;
}

TEST(Declick, LeavesStretchesTooLongForAClickAlone) {
  // 250 samples of alternating signs in silence: the first 193 steps of high curvature are
  // too long for a click and stay; only the remainder after them is taken as a new click.
  std::vector<float> x(8192, 0.0f);
  for (std::size_t i = 3000; i < 3250; ++i) x[i] = (i % 2 == 0) ? 0.5f : -0.5f;
  AudioBuffer buffer = buffer_of({x}, 48000);
  declick_channels(buffer, 4.0f);
  // The comparison stops where the long stretch ends, because the remainder behind it may be
  // rewritten as a click.
  for (std::size_t i = 0; i < 3191; ++i) ASSERT_EQ(buffer.channels[0][i], x[i]) << i;
}

TEST(Declick, SmoothMusicPassesUnchanged) {
  const std::vector<float> x = sine(440.0, 0.5, 48000, 48000);
  AudioBuffer buffer = buffer_of({x, x}, 48000);
  declick_channels(buffer, 9.0f);
  // Exact equality shows that no sample was rebuilt, not merely that the repair came close.
  EXPECT_EQ(buffer.channels[0], x);
  EXPECT_EQ(buffer.channels[1], x);
}

TEST(Declip, RebuildsFlatTopsAboveTheLevel) {
  std::vector<float> x = sine(200.0, 1.0, 48000, 4800);
  std::size_t flat = 0;
  for (float& sample : x) {
    if (std::fabs(sample) > 0.9f) {
      sample = std::copysign(0.9f, sample);
      ++flat;
    }
  }
  // Makes sure the sine really was clipped; otherwise the peak check below would pass on an intact
  // signal.
  ASSERT_GT(flat, 10u);
  AudioBuffer buffer = buffer_of({x}, 48000);
  declip_channels(buffer, 0.9f);
  float peak = 0.0f;
  // The ends of the 4800 samples are left out so that only tops with signal on both sides count.
  // The rebuilt peak must rise above the 0.9 cut towards the original 1.0 without a large
  // overshoot.
  for (std::size_t i = 1000; i < 3800; ++i) peak = std::fmax(peak, std::fabs(buffer.channels[0][i]));
  EXPECT_GT(peak, 0.95f);
  EXPECT_LT(peak, 1.1f);
}

TEST(Declip, RunAtTheEndIsBridgedUpToTheLastAnchor) {
  std::vector<float> x = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f};
  AudioBuffer buffer = buffer_of({x}, 48000);
  declip_channels(buffer, 0.9f);
  const auto& out = buffer.channels[0];
  // Indices 5..7 are rebuilt; 8 and 9 (n - 2 and n - 1) anchor the right side unchanged.
  EXPECT_EQ(out[8], 0.9f);
  EXPECT_EQ(out[9], 0.9f);
  EXPECT_NE(out[6], 0.9f);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(out[i], x[i]);
}

TEST(Declip, SingleClippedSamplesStay) {
  // A lone sample above the level is taken as a genuine peak, not as a flat top.
  std::vector<float> x = {0.0f, 0.1f, 0.2f, 0.95f, 0.2f, 0.1f, 0.0f, 0.0f};
  AudioBuffer buffer = buffer_of({x}, 48000);
  declip_channels(buffer, 0.9f);
  EXPECT_EQ(buffer.channels[0], x);
}

}  // namespace
}  // namespace sound_app::dsp
