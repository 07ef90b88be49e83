/*
 * Compares the text TextWriter produces call by call with the text to_text makes from a Value tree
 * holding the same data. Whole results are compared, so where one side fails the other must fail
 * with an equal error. Calls on the writer do not report faults themselves: a fault is kept and
 * comes out of take, which ends the use of a writer.
 */
#include "base/json/text_writer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "base/json/write.h"

namespace base::json {
namespace {

Result<std::string> written_string(std::string_view text) {
  TextWriter out;
  out.string(text);
  return std::move(out).take();
}

Result<std::string> written_f64(double value) {
  TextWriter out;
  out.f64(value);
  return std::move(out).take();
}

TEST(JsonTextWriter, StringsAsTheTreeWritesThem) {
  std::string every_control;
  // Collects the 32 characters below 0x20, which JSON strings may not hold unescaped. The NUL is
  // kept too, because std::string goes by length and not by a terminator.
  for (char c = 0; c < 0x20; ++c) {
    every_control += c;
  }
  const std::string long_plain(1000, 'c');
  // The length 12 given with the NUL case counts the NUL itself. Without it the string would end
  // after "nul " and the case would test nothing special.
  const std::string cases[] = {
      "",
      "plain",
      every_control,
      "quote \" and backslash \\ and slash / and delete \x7f",
      // Specials at every place of an eight-byte block, and after long runs.
      "\"1234567\"", "1234567\n", "12345678\\", long_plain + "\t" + long_plain,
      "é ü ő — ♪ 𝄞 日本語",
      "1234567é", "𝄞1234567890abcdef",
      std::string("nul \0 inside", 12),
      // Not UTF-8: a stray continuation, a cut sequence, an overlong form, a
      // surrogate, a value above U+10FFFF, a lone lead byte at the end.
      "\x80", "ab\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", long_plain + "\xe2\x82",
      "é\xff", "\xff" + long_plain,
  };
  for (const std::string& text : cases) {
    // For the malformed strings both sides hold an error, and this comparison requires the errors
    // to be equal.
    EXPECT_EQ(written_string(text), to_text(Value(text))) << text;
  }
}

TEST(JsonTextWriter, NumbersAsTheTreeWritesThem) {
  // NaN and the infinities have no number form in JSON and come out as null. -0.0 equals 0.0 as a
  // number, so a lost sign shows only because texts are compared.
  const double doubles[] = {0.0,
                            -0.0,
                            1.0,
                            -160.0,
                            0.919,
                            1e-5,
                            0.0001,
                            1e15,
                            1e16,
                            123456789012345680.0,
                            1e21,
                            -2.5e-300,
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};
  for (const double value : doubles) {
    EXPECT_EQ(written_f64(value), to_text(f64_value(value))) << value;
  }
  // f32_value widens to double, so 0.1f is written as 0.10000000149011612. f32 has to give those
  // same digits, not the shorter 0.1.
  const float floats[] = {0.1f, 0.707f, -3.5f, 1e-30f, std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::quiet_NaN()};
  for (const float value : floats) {
    TextWriter out;
    out.f32(value);
    EXPECT_EQ(std::move(out).take(), to_text(f32_value(value))) << value;
  }
  // 2^64 - 1 has no exact double, so it would come out changed if integers passed through floating
  // point.
  const std::uint64_t integers[] = {0, 7, 48'000, std::numeric_limits<std::uint64_t>::max()};
  for (const std::uint64_t value : integers) {
    TextWriter out;
    out.u64(value);
    EXPECT_EQ(std::move(out).take(), to_text(Value(value)));
  }
}

TEST(JsonTextWriter, NestingPlacesCommasAsTheTreeDoes) {
  const Value tree = Value::parse(
      R"({"a":[],"b":{},"c":[1,[2,{}],{"d":null,"e":[true,false]}],"f":{"g":{"h":"i"}},"j":[[],[[]]]})");
  TextWriter out;
  // No call here asks for a comma: the writer must place them from the nesting alone, also after
  // an empty container. Member f is copied from a tree and j is spliced in as finished text, and
  // each must count as one member for the separators around it.
  out.begin_object()
      .key("a").begin_array().end_array()
      .key("b").begin_object().end_object()
      .key("c").begin_array()
          .u64(1).begin_array().u64(2).begin_object().end_object().end_array()
          .begin_object().key("d").null().key("e").begin_array().boolean(true).boolean(false).end_array().end_object()
      .end_array()
      .key("f").value(tree["f"])
      .key("j").compact(to_text(tree["j"]))
      .end_object();
  EXPECT_EQ(std::move(out).take(), to_text(tree));
}

TEST(JsonTextWriter, AFaultAnywhereFailsTheWhole) {
  const Error not_utf8{"a string is not valid UTF-8"};
  TextWriter in_key;
  // Further calls after the fault are allowed and do not clear it, so a chain needs no checks
  // along the way.
  in_key.begin_object().key("\xff").null().end_object();
  EXPECT_EQ(std::move(in_key).take(), std::unexpected(not_utf8));

  TextWriter in_tree;
  in_tree.begin_array().value(Value("\xc3")).end_array();
  EXPECT_EQ(std::move(in_tree).take(), std::unexpected(not_utf8));

  TextWriter in_compact;
  // compact takes a result, so a failed piece can be passed on without unpacking. The first error
  // wins, and it is returned even though the array was never closed.
  in_compact.begin_array().compact(std::unexpected(Error{"first"})).compact(std::unexpected(Error{"second"}));
  EXPECT_EQ(std::move(in_compact).take(), std::unexpected(Error{"first"}));
}

}  // namespace
}  // namespace base::json
