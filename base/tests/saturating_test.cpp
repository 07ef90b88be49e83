/*
 * Checks conversions from floating point that stay defined for every input tried here. The integer
 * ones turn NaN into 0 and clamp what lies outside the target's range to its nearest limit;
 * rounding takes halves away from zero and clamps afterwards. narrow_to_f32 rounds to the nearest
 * float and lets values that are too large become infinity.
 */
#include "base/saturating.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace base {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct IntCase {
  double input;
  std::int64_t truncated;
  std::int64_t rounded;
};

TEST(Saturating, ToInt32) {
  // The edges depend on the order of rounding and clamping: 2147483647.5 truncates to INT32_MAX,
  // but rounds to 2147483648 and must be clamped. Likewise -2147483648.7 truncates into range and
  // rounds out of it.
  const IntCase cases[] = {
      {kNaN, 0, 0},
      {kInf, INT32_MAX, INT32_MAX},
      {-kInf, INT32_MIN, INT32_MIN},
      {0.5, 0, 1},
      {-0.5, 0, -1},
      {2.5, 2, 3},
      {-2.5, -2, -3},
      {2147483647.0, INT32_MAX, INT32_MAX},
      {2147483647.5, INT32_MAX, INT32_MAX},
      {2147483648.0, INT32_MAX, INT32_MAX},
      {-2147483648.0, INT32_MIN, INT32_MIN},
      {-2147483648.7, INT32_MIN, INT32_MIN},
      {-2147483649.0, INT32_MIN, INT32_MIN},
      {1e300, INT32_MAX, INT32_MAX},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(saturating_truncate<std::int32_t>(c.input), c.truncated) << c.input;
    EXPECT_EQ(saturating_round<std::int32_t>(c.input), c.rounded) << c.input;
  }
  // INT32_MAX has no exact float and converts to 2147483648.0f, this very input, so a plain
  // "greater than the maximum" test in float would let it through to an undefined cast.
  EXPECT_EQ(saturating_truncate<std::int32_t>(2147483648.0f), INT32_MAX);
  EXPECT_EQ(saturating_round<std::int32_t>(-2147483648.0f), INT32_MIN);
}

TEST(Saturating, ToUnsignedAndSmallTypes) {
  EXPECT_EQ(saturating_truncate<std::uint64_t>(18446744073709551616.0), UINT64_MAX);
  // This is 2^64 - 2048, the largest double below 2^64, so it must come through unclamped.
  EXPECT_EQ(saturating_truncate<std::uint64_t>(18446744073709549568.0), 18446744073709549568u);
  EXPECT_EQ(saturating_truncate<std::uint64_t>(-1.0), 0u);
  EXPECT_EQ(saturating_round<std::uint64_t>(-0.5), 0u);
  EXPECT_EQ(saturating_round<std::uint32_t>(4294967295.5), UINT32_MAX);
  // 254.5 rounds to 255 and fits; 255.5 rounds to 256 and is clamped.
  EXPECT_EQ(saturating_round<std::uint8_t>(254.5f), 255);
  EXPECT_EQ(saturating_round<std::uint8_t>(255.5f), 255);
  EXPECT_EQ(saturating_round<std::uint8_t>(256.0f), 255);
  EXPECT_EQ(saturating_truncate<std::uint8_t>(std::nanf("")), 0);
  EXPECT_EQ(saturating_round<std::int8_t>(-128.5), -128);
  EXPECT_EQ(saturating_truncate<std::int64_t>(9223372036854775808.0), INT64_MAX);
  EXPECT_EQ(saturating_truncate<std::int64_t>(-9223372036854775808.0), INT64_MIN);
  EXPECT_EQ(saturating_round<std::int64_t>(-kInf), INT64_MIN);
}

TEST(Saturating, NarrowToFloat) {
  const double flt_max = FLT_MAX;
  // FLT_MAX is 2^128 - 2^104, so halfway to 2^128 is 2^128 - 2^103. Doubles are 2^75 apart here,
  // which makes this the last one that still rounds down to FLT_MAX. The halfway point itself goes
  // to infinity.
  const double just_below_halfway = 0x1p128 - 0x1p103 - 0x1p75;
  EXPECT_EQ(narrow_to_f32(1e39), std::numeric_limits<float>::infinity());
  EXPECT_EQ(narrow_to_f32(-1e39), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(narrow_to_f32(flt_max), FLT_MAX);
  EXPECT_EQ(narrow_to_f32(just_below_halfway), FLT_MAX);
  EXPECT_EQ(narrow_to_f32(-just_below_halfway), -FLT_MAX);
  EXPECT_EQ(narrow_to_f32(0x1p128 - 0x1p103), std::numeric_limits<float>::infinity());
  EXPECT_EQ(narrow_to_f32(0.1), 0.1f);
  EXPECT_EQ(narrow_to_f32(1e-50), 0.0f);
  EXPECT_TRUE(std::isnan(narrow_to_f32(kNaN)));
  EXPECT_EQ(narrow_to_f32(kInf), std::numeric_limits<float>::infinity());
}

}  // namespace
}  // namespace base
