#include "dsp/offline/effect_offline.h"

#include <gtest/gtest.h>

#include <cmath>

#include "dsp/effects/effect_factory.h"
#include "dsp/tests/signals.h"

namespace sound_app::dsp {
namespace {

using testing::buffer_of;
using testing::sine;

constexpr std::uint32_t kRate = 48000;

TEST(EffectOffline, NothingHappensPastTheEndOrWithoutChannels) {
  AudioBuffer buffer = buffer_of({sine(440.0, 0.5, kRate, 1000)}, kRate);
  const AudioBuffer before = buffer;
  apply_effect_offline(buffer, session::Echo{100.0f, 0.5f, 1.0f, false}, 1000, 5000, std::nullopt);
  EXPECT_EQ(buffer.channels, before.channels);
  AudioBuffer none = buffer_of({}, kRate);
  apply_effect_offline(none, session::Gain{-6.0f}, 0, 100, std::nullopt);
  EXPECT_TRUE(none.channels.empty());
}

TEST(EffectOffline, GainChangesExactlyItsRange) {
  AudioBuffer buffer = buffer_of({std::vector<float>(1000, 0.5f)}, kRate);
  apply_effect_offline(buffer, session::Gain{-6.0206f}, 100, 200, std::nullopt);
  for (std::size_t i = 0; i < 1000; ++i) {
    const float expected = i >= 100 && i < 200 ? 0.25f : 0.5f;
    ASSERT_NEAR(buffer.channels[0][i], expected, 1e-4f) << i;
  }
}

TEST(EffectOffline, LimiterOutputLinesUpWithItsInput) {
  // Quiet audio passes a limiter unchanged once its look-ahead delay is taken out; the
  // loud end is limited, so the last frames were processed, not dropped.
  std::vector<float> x = sine(440.0, 0.1, kRate, kRate);
  for (std::size_t i = kRate - 2000; i < kRate; ++i) x[i] *= 9.0f;
  AudioBuffer buffer = buffer_of({x}, kRate);
  const auto limiter = session::Limiter{-6.0f, 0.0f, 50.0f};
  ASSERT_GT(build_effect_processor(limiter, kRate, 1)->latency(), 0u);
  apply_effect_offline(buffer, limiter, 0, kRate, std::nullopt);
  for (std::size_t i = 0; i < kRate / 2; ++i) ASSERT_NEAR(buffer.channels[0][i], x[i], 1e-5f) << i;
  float peak = 0.0f;
  for (std::size_t i = kRate - 2000; i < kRate; ++i) peak = std::fmax(peak, std::fabs(buffer.channels[0][i]));
  EXPECT_LE(peak, std::pow(10.0f, -6.0f / 20.0f) + 1e-4f);
  EXPECT_GT(peak, 0.3f);
}

TEST(EffectOffline, EchoRingsOutOntoTheFollowingAudio) {
  std::vector<float> x(10 * kRate, 0.0f);
  x[100] = 1.0f;
  AudioBuffer buffer = buffer_of({x}, kRate);
  apply_effect_offline(buffer, session::Echo{500.0f, 0.5f, 1.0f, false}, 0, kRate, std::nullopt);
  const auto& out = buffer.channels[0];
  EXPECT_EQ(buffer.frames(), x.size());
  // Repeats land after the range at 1 s, 1.5 s, ...
  float after = 0.0f;
  for (std::size_t i = kRate; i < 2 * kRate; ++i) after = std::fmax(after, std::fabs(out[i]));
  EXPECT_GT(after, 0.01f);
}

TEST(EffectOffline, TailStopsAfterTwoAndAHalfQuietSeconds) {
  // Repeats every 0.5 s, each a tenth of the one before: under 0.00001 from about 3 s on,
  // so the tail stops near 5.5 s although the echo would go on (ever quieter) after it.
  std::vector<float> x(10 * kRate, 0.0f);
  x[100] = 1.0f;
  AudioBuffer buffer = buffer_of({x}, kRate);
  apply_effect_offline(buffer, session::Echo{500.0f, 0.1f, 1.0f, false}, 0, kRate, std::nullopt);
  const auto& out = buffer.channels[0];
  bool faint_repeat = false;
  for (std::size_t i = 3 * kRate; i < 5 * kRate; ++i) faint_repeat |= out[i] != 0.0f;
  EXPECT_TRUE(faint_repeat);
  for (std::size_t i = 6 * kRate + kRate / 2; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << i;
}

TEST(EffectOffline, ChannelChoiceKeepsUnchosenChannelsWhole) {
  const std::vector<float> left = sine(440.0, 0.5, kRate, kRate);
  const std::vector<float> right = sine(660.0, 0.5, kRate, kRate);
  const session::Effect echo = session::Echo{100.0f, 0.5f, 0.5f, false};

  AudioBuffer left_only = buffer_of({left, right}, kRate);
  apply_effect_offline(left_only, echo, 0, kRate / 2, std::vector<std::uint8_t>{1, 0});
  EXPECT_EQ(left_only.channels[1], right);
  EXPECT_NE(left_only.channels[0], left);

  AudioBuffer short_list = buffer_of({left, right}, kRate);
  apply_effect_offline(short_list, echo, 0, kRate / 2, std::vector<std::uint8_t>{0});
  EXPECT_EQ(short_list.channels[0], left);
  EXPECT_NE(short_list.channels[1], right);
  // The tail reached the second channel after the range.
  bool changed_after = false;
  for (std::size_t i = kRate / 2; i < kRate; ++i) changed_after |= short_list.channels[1][i] != right[i];
  EXPECT_TRUE(changed_after);
}

}  // namespace
}  // namespace sound_app::dsp
