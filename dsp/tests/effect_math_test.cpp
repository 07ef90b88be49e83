/*
 * Pins the edge cases of the effect math helpers: crossed clamp bounds, frame counts that do not
 * fit, silence in decibels, and the accuracy of the sine and cosine routine.
 */
#include "dsp/effects/effect_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace sound_app::dsp {
namespace {

TEST(EffectMath, ClampRaisesFirstThenCuts) {
  // 0.49 x rate below 1 at a rate of 1: the upper bound wins, no undefined order.
  EXPECT_EQ(clamp_low_high(100.0, 1.0, 0.49), 0.49);
  // The value is raised to 1 first and then cut to 0.49, so the upper bound holds even below the
  // lower one.
  EXPECT_EQ(clamp_low_high(-5.0, 1.0, 0.49), 0.49);
  EXPECT_EQ(clamp_low_high(5.0F, 1.0F, 40.0F), 5.0F);
  EXPECT_EQ(clamp_low_high(0.0F, 1.0F, 40.0F), 1.0F);
}

TEST(EffectMath, FrameCountsSaturate) {
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  constexpr auto kMax = std::numeric_limits<std::size_t>::max();
  EXPECT_EQ(saturating_frames(kNan), 0U);
  EXPECT_EQ(saturating_frames(-3.5), 0U);
  EXPECT_EQ(saturating_frames(239.99), 239U);
  EXPECT_EQ(saturating_frames(1e300), kMax);
  EXPECT_EQ(saturating_frames(std::numeric_limits<double>::infinity()), kMax);
}

TEST(EffectMath, DecibelRules) {
  // -144 dB is exact silence, while anything just above it keeps a nonzero gain.
  EXPECT_EQ(db_to_gain(-144.0F), 0.0F);
  EXPECT_GT(db_to_gain(-143.9F), 0.0F);
  EXPECT_FLOAT_EQ(db_to_gain(-6.0206F), 0.5F);
  EXPECT_EQ(gain_to_db(1e-8F), -160.0F);
  EXPECT_FLOAT_EQ(gain_to_db(0.1F), -20.0F);
  EXPECT_EQ(frame_peak(std::array<std::array<float, 1>, 3>{{{0.5F}, {std::nanf("")}, {-0.7F}}}, 3, 0),
            0.7F);
}

TEST(EffectMath, SineCosineOfCyclesMatchesTheLibrary) {
  // The extra 1e-7 keeps the steps off exact binary fractions, and the span covers negative cycles
  // and more than two whole ones.
  for (double x = -1.25; x <= 2.25; x += 1.0 / 4096.0 + 1e-7) {
    const auto [sine, cosine] = sine_cosine_of_cycles(x);
    ASSERT_NEAR(sine, std::sin(2.0 * std::numbers::pi * x), 1e-12) << x;
    ASSERT_NEAR(cosine, std::cos(2.0 * std::numbers::pi * x), 1e-12) << x;
  }
}

}  // namespace
}  // namespace sound_app::dsp
