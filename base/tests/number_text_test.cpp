/*
 * Checks the text that numbers take in messages. number_text gives the shortest digits that still
 * identify the value in its own type, written out without an exponent. fixed_text rounds the exact
 * binary value to a given count of decimals. number() and fixed() wrap a value so that fmt prints
 * that same text.
 */
#include "base/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace base {
namespace {

// Rows hold finished text instead of the input, so one table can mix calls on float, double and
// integer types.
struct TextCase {
  std::string text;
  std::string expected;
};

TEST(NumberText, ShortestFormWithoutExponent) {
  // The type decides how many digits are needed: 0.1 is enough to name the float, but the same
  // value widened to double lies far from the double 0.1 and needs 0.10000000149011612.
  const TextCase cases[] = {
      {number_text(48000.0f), "48000"},
      {number_text(1e-7f), "0.0000001"},
      {number_text(0.1f), "0.1"},
      {number_text(static_cast<double>(0.1f)), "0.10000000149011612"},
      {number_text(1e20f), "100000000000000000000"},
      {number_text(-16.0), "-16"},
      {number_text(-0.0), "-0"},
      {number_text(-0.0f), "-0"},
      {number_text(0.0), "0"},
      {number_text(2.5), "2.5"},
      {number_text(-0.001), "-0.001"},
      {number_text(123.456f), "123.456"},
      {number_text(1.5e-300), "0." + std::string(299, '0') + "15"},
      {number_text(std::numeric_limits<float>::max()), "340282350000000000000000000000000000000"},
      {number_text(std::numeric_limits<double>::quiet_NaN()), "NaN"},
      {number_text(std::numeric_limits<float>::infinity()), "inf"},
      {number_text(-std::numeric_limits<double>::infinity()), "-inf"},
      {number_text(std::int64_t{-42}), "-42"},
      {number_text(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
      {number_text(std::uint8_t{200}), "200"},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(text, expected);
  }
}

TEST(NumberText, FixedDecimalsAreCorrectlyRounded) {
  // Here the exact stored value counts, not the shortest digits: 1e20f is really
  // 100000002004087734272, which number_text shortens to a 1 and twenty zeros.
  const TextCase cases[] = {
      {fixed_text(-18.26f, 1), "-18.3"},
      {fixed_text(0.125, 2), "0.12"},  // exactly halfway: to even
      {fixed_text(0.135, 2), "0.14"},  // the double lies above the halfway point
      {fixed_text(2.5f, 0), "2"},
      {fixed_text(-16.0, 2), "-16.00"},
      {fixed_text(1e20f, 1), "100000002004087734272.0"},
      {fixed_text(std::nan(""), 1), "NaN"},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(text, expected);
  }
}

// Left to itself, fmt would print 1e-7f as 1e-07, so the first check shows that the wrapper's text
// is used.
TEST(NumberText, FmtUsesTheNumberTextNotItsOwn) {
  EXPECT_EQ(fmt::format("{} s", number(1e-7f)), "0.0000001 s");
  EXPECT_EQ(fmt::format("{} Hz", number(48000.0)), "48000 Hz");
  EXPECT_EQ(fmt::format("{} dB", fixed(-18.26f, 1)), "-18.3 dB");
  EXPECT_EQ(fmt::format("{}", number(7u)), "7");
}

}  // namespace
}  // namespace base
