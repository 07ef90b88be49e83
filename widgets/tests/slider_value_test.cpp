/*
 * Checks the text side of the slider: parse_value_text turns a typed entry, an optional unit and a
 * reference value into a number or nothing, and format_value turns a number into text. A table of
 * entries pins down the grammar, and separate tests probe the limits on length and nesting. One of
 * them calls eval_expression directly, so that the depth limit is seen to work alone.
 */
#include "widgets/slider_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace ui::components::slider {
namespace {

// For entries whose result must not depend on the reference. No expected result is 7.25, so a
// wrong use of it shows.
constexpr double kAny = 7.25;

struct Entry {
  const char* typed;
  std::optional<std::string_view> unit;
  // The value that a percentage is taken of and that a leading * or / works on.
  double reference;
  std::optional<double> result;
};

TEST(ParseValueText, EdgeCases) {
  const std::optional<std::string_view> none;
  const std::optional<double> invalid;
  // A comma is a decimal point, so 1,000 is 1, while spaces drop out, so 1 000 is 1000. An x
  // multiplies, so 0x10 is 0 times 10. A leading + is a sign and ignores the reference, unlike *
  // and /. (50%)% of 200 is first 100, then 100% of 200. A unit of % does not switch percentages
  // off: 50% of 80 is still 40.
  const Entry cases[] = {
      {"12+4", none, kAny, 16},
      {"  12 + 4  ", none, kAny, 16},
      {"2x3", none, kAny, 6},
      {"2X3", none, kAny, 6},
      {"2×3", none, kAny, 6},
      {"2*3", none, kAny, 6},
      {"50%", none, 80, 40},
      {"*2", none, 80, 160},
      {"/4", none, 80, 20},
      {"+5", none, 80, 5},
      {"-50%", none, 80, -40},
      {"-6 dB", "dB", kAny, -6},
      {"-6dB", "dB", kAny, -6},
      {"-6 DB", "dB", kAny, -6},
      {"dB", "dB", kAny, invalid},
      {"6 dB*2", "dB", kAny, invalid},
      {"50%", "%", 80, 40},
      {"50", "%", 80, 50},
      {"1,5", none, kAny, 1.5},
      {"1,000", none, kAny, 1},
      {"1 000", none, kAny, 1000},
      {"1,5,3", none, kAny, invalid},
      {"1.2.3", none, kAny, invalid},
      {"5.", none, kAny, 5},
      {".5", none, kAny, 0.5},
      {".", none, kAny, invalid},
      {"3/0", none, kAny, invalid},
      {"3/(2-2)", none, kAny, invalid},
      {"0/3", none, kAny, 0},
      {"(1+2)*3", none, kAny, 9},
      {"(1+2", none, kAny, invalid},
      {"1+2)", none, kAny, invalid},
      {"2(3)", none, kAny, invalid},
      {"2+3*4", none, kAny, 14},
      {"10-2-3", none, kAny, 5},
      {"--5", none, kAny, 5},
      {"50%%", none, 80, invalid},
      {"(50%)%", none, 200, 200},
      {"0x10", none, kAny, 0},
      // Beyond the table: the failure list and what the evaluator must not do.
      {"", none, kAny, invalid},
      {"   ", none, kAny, invalid},
      {" \u3000\u00a0", none, kAny, invalid},
      {"1\u3000000", none, kAny, 1000},
      {"2^3", none, kAny, invalid},
      {"1e5", none, kAny, invalid},
      {"1e999", none, kAny, invalid},
      {"2*", none, kAny, invalid},
      {"+", none, kAny, invalid},
      {"()", none, kAny, invalid},
      {"-2*3", none, kAny, -6},
      {"*2", none, std::numeric_limits<double>::quiet_NaN(), invalid},
      {"*2", none, std::numeric_limits<double>::infinity(), invalid},
      {"*2", none, -3, -6},
      {"*2", none, 0.1, 0.2},
      {"3 %", "%", 80, 2.4},
      {"%", "%", 80, invalid},
      {"10 ms", "MS", kAny, 10},
  };
  for (const Entry& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(parse_value_text(c.typed, c.unit, c.reference), c.result);
  }
}

TEST(ParseValueText, SixtyFourBytesAreTheLongestEntry) {
  // The zeros fill the entry to 64 bytes without changing its value, so the length alone decides
  // between 1 and nothing.
  const std::string ones = "1+" + std::string(62, '0');
  ASSERT_EQ(ones.size(), 64u);
  EXPECT_EQ(parse_value_text(ones, std::nullopt, kAny), 1);
  EXPECT_EQ(parse_value_text(ones + "0", std::nullopt, kAny), std::nullopt);

  // "×" is two bytes: 21 factors "1×" and "12" make 65 bytes; "1" instead of "12" makes 64.
  std::string products;
  // These 65 bytes are just 44 characters, so a limit counted in characters would let the entry
  // through.
  for (int i = 0; i < 21; ++i) products += "1×";
  products += "12";
  ASSERT_EQ(products.size(), 65u);
  EXPECT_EQ(parse_value_text(products, std::nullopt, kAny), std::nullopt);
  products.pop_back();
  ASSERT_EQ(products.size(), 64u);
  EXPECT_EQ(parse_value_text(products, std::nullopt, kAny), 1);

  // Spaces at the ends do not count; the limit holds before the unit is taken off.
  EXPECT_EQ(parse_value_text("  " + ones + "  ", std::nullopt, kAny), 1);
  // 61 zeros and "1 db" make 65 bytes and fail, though 62 would remain without the unit. With 59
  // zeros it is 63 bytes.
  EXPECT_EQ(parse_value_text(std::string(61, '0') + "1 db", "dB", kAny), std::nullopt);
  EXPECT_EQ(parse_value_text(std::string(59, '0') + "1 db", "dB", kAny), 1);
  EXPECT_EQ(parse_value_text(std::string(1000, '1'), std::nullopt, kAny), std::nullopt);
}

// The number takes a level too: 15 brackets and the 5 make 16. A sign also costs one, and an odd
// count of them leaves the result negative.
TEST(ParseValueText, SixteenOperandLevelsAtMost) {
  auto nested = [](int pairs) { return std::string(pairs, '(') + "5" + std::string(pairs, ')'); };
  EXPECT_EQ(parse_value_text(nested(15), std::nullopt, kAny), 5);
  EXPECT_EQ(parse_value_text(nested(16), std::nullopt, kAny), std::nullopt);
  EXPECT_EQ(parse_value_text(nested(17), std::nullopt, kAny), std::nullopt);
  EXPECT_EQ(parse_value_text(std::string(15, '-') + "5", std::nullopt, kAny), -5);
  EXPECT_EQ(parse_value_text(std::string(16, '-') + "5", std::nullopt, kAny), std::nullopt);
  // Levels close again: a long flat sum of deep operands is fine.
  EXPECT_EQ(parse_value_text(nested(7) + "+" + nested(7), std::nullopt, kAny), 10);
}

TEST(EvalOperand, NeverGoesPastTheDepthLimit) {
  ValueParser parser;
  // Filling the parser by hand skips the length check. The evaluator must give up within the first
  // 16 brackets, or its recursion would go as deep as the input.
  parser.chars = std::vector<char32_t>(100000, U'(');
  EXPECT_EQ(eval_expression(parser), std::nullopt);
  EXPECT_LE(parser.pos, 16u);
}

TEST(FormatValue, PlacesWithoutTrailingZeros) {
  struct Case {
    double value;
    std::uint16_t decimals;
    const char* text;
  };
  // The value is rounded first and then trimmed: -0.001 to two places is zero and loses its sign,
  // and 10 with one place drops the .0 but keeps the 0 before the point.
  const Case cases[] = {
      {2.5, 2, "2.5"},   {100, 0, "100"}, {-0.001, 2, "0"}, {0.1 + 0.2, 2, "0.3"}, {7, 3, "7"},
      {1, 3, "1"},       {-0.4, 0, "0"},  {-6.5, 1, "-6.5"}, {1234.5678, 2, "1234.57"}, {10, 1, "10"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_value(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
}

}  // namespace
}  // namespace ui::components::slider
