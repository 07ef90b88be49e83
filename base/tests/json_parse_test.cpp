/*
 * Feeds texts to the JSON parser and checks what it refuses, the exact error with its position,
 * and what it keeps of a valid text. Beyond the grammar it refuses repeated keys, nesting deeper
 * than 128 and anything after the value. Repeated keys get the most attention: small and large
 * objects, fixed cases and random ones, with the first repeat being the one reported. Members keep
 * the order of the text.
 */
#include "base/json/parse.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace base::json {
namespace {

struct Refusal {
  std::string text;
  std::string error;  // the whole error text, position included
};

TEST(JsonParse, RefusesWhatPlainParsingLetsThrough) {
  // Lines and columns count from 1, and the column is that of the last byte read. In the first row
  // the second k is reported at column 12, its closing quote, since a repeat is known only once
  // the key is complete. Empty input has read nothing and gives column 0.
  const Refusal cases[] = {
      {R"({"k": 1, "k": 2})", "duplicate field `k` at line 1 column 12"},
      {"{\n  \"a\": {\"x\": 1},\n  \"a\": 2\n}", "duplicate field `a` at line 3 column 5"},
      {R"([{"a": 1, "b": 2, "a": 3}])", "duplicate field `a` at line 1 column 21"},
      {"{} x", "trailing characters at line 1 column 4"},
      {"1 2", "trailing characters at line 1 column 3"},
      {"[1]\n]", "trailing characters at line 2 column 1"},
      {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
      {"[\"\xC3\x28\"]", "syntax error while parsing value - invalid string: ill-formed UTF-8 byte at line 1 column 4"},
      {"[\"\xED\xA0\x80\"]", "syntax error while parsing value - invalid string: ill-formed UTF-8 byte at line 1 column 4"},
      {"", "syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal at line 1 column 0"},
      {"[1,]", "syntax error while parsing value - unexpected ']'; expected '[', '{', or a literal at line 1 column 4"},
      {"{\"a\" 1}", "syntax error while parsing object separator - unexpected number literal; expected ':' at line 1 column 6"},
      {"[tru]", "syntax error while parsing value - invalid literal at line 1 column 5"},
      {"{\"a\": 'x'}", "syntax error while parsing value - invalid literal at line 1 column 7"},
      {"[\"a\u0001\"]",
       "syntax error while parsing value - invalid string: control character U+0001 (SOH) must be escaped to "
       "\\u0001 at line 1 column 4"},
      {"[1e400]", "number overflow parsing '1e400' at line 1 column 6"},
      {"// note\n{}", "syntax error while parsing value - invalid literal at line 1 column 1"},
      // The bytes read never reach the message, even when they look like its own words.
      {"[\"secret; expected it", "syntax error while parsing value - invalid string: missing closing quote at line 1 column 21"},
      {"[\"s3cr3t; expected '['", "syntax error while parsing value - invalid string: missing closing quote at line 1 column 22"},
  };
  for (const auto& [text, error] : cases) {
    const auto parsed = parse(text);
    // Stops the test here, because an accepted text has no error for the next line to read.
    ASSERT_FALSE(parsed.has_value()) << text;
    EXPECT_EQ(parsed.error().text(), error) << text;
  }
}

TEST(JsonParse, DepthUpTo128) {
  const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_TRUE(parse(nested(128)).has_value());
  const auto too_deep = parse(nested(129));
  ASSERT_FALSE(too_deep.has_value());
  // The refusal comes at the 129th opening bracket itself, before any closing one is read.
  EXPECT_EQ(too_deep.error().text(), "recursion limit exceeded at line 1 column 129");

  // Objects count towards the same limit. These are never closed, so the depth must be noticed
  // before the end of the input is.
  std::string objects;
  for (int i = 0; i < 129; ++i) {
    objects += "{\"a\":";
  }
  EXPECT_EQ(parse(objects).error().message, "recursion limit exceeded");
}

TEST(JsonParse, KeepsOrderAndNumberKinds) {
  // Blanks, line ends and tabs around the value are allowed. -0 becomes a float because an integer
  // would lose its sign, and 2^64 becomes one because it is one more than the largest unsigned
  // 64-bit value.
  const auto parsed = parse(" {\"z\": 1, \"a\": -2, \"m\": 3.0, \"n\": -0, \"big\": 18446744073709551616}\r\n\t");
  ASSERT_TRUE(parsed.has_value()) << parsed.error().text();
  const Value& value = *parsed;
  std::string keys;
  for (const auto& [key, member] : value.items()) {
    keys += key + ",";
  }
  // This is the order of the text; a sorted map would start with a.
  EXPECT_EQ(keys, "z,a,m,n,big,");
  EXPECT_TRUE(value["z"].is_number_unsigned());
  EXPECT_TRUE(value["a"].is_number_integer() && !value["a"].is_number_unsigned());
  EXPECT_TRUE(value["m"].is_number_float());
  EXPECT_TRUE(value["n"].is_number_float());
  EXPECT_TRUE(std::signbit(value["n"].get<double>()));
  EXPECT_TRUE(value["big"].is_number_float());
}

TEST(JsonParse, LargeObjectsAreIndexed) {
  // The text stays open and ends in a comma, so the checks below can append further members and
  // the closing brace.
  std::string text = "{";
  for (int i = 0; i < 5000; ++i) {
    text += "\"key" + std::to_string(i) + "\": " + std::to_string(i) + ",";
  }
  // Cuts off the last comma to make a valid object.
  const std::string distinct = text.substr(0, text.size() - 1) + "}";
  const auto parsed = parse(distinct);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->size(), 5000u);
  EXPECT_EQ((*parsed)["key4321"], 4321);

  const auto repeated = parse(text + "\"key2500\": 0}");
  ASSERT_FALSE(repeated.has_value());
  EXPECT_EQ(repeated.error().message, "duplicate field `key2500`");
  // Keys are told apart by their whole text, not their hash.
  EXPECT_TRUE(parse(text + "\"key25000\": 0}").has_value());

  // A repeat inside a large object is found where it stands, also right after its twin.
  EXPECT_EQ(parse(text + "\n \"key77\": 0, \"later\": 1}").error().text(),
            "duplicate field `key77` at line 2 column 8");
  // The twin follows its first occurrence directly, and neither key was among the 5000 before.
  EXPECT_EQ(parse(text + "\"twin\": 0, \"twin\": 1, \"later\": 1}").error().message, "duplicate field `twin`");
  // The values differ in type, and one holds an object of its own; the key alone decides.
  EXPECT_EQ(parse(text + "\"twin\": [1], \"twin\": {\"a\": 1}}").error().message, "duplicate field `twin`");
}

TEST(JsonParse, FindsTheFirstRepeatedKeyOfAnySizeOfObject) {
  // A fixed seed, so that a failing round can be run again.
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    const int count = std::uniform_int_distribution<int>(1, 300)(random);
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) {
      keys.push_back("k" + std::to_string(i));
    }
    std::string expected_repeat;
    // Every third round keeps its keys distinct and must be accepted. The others get one repeat,
    // which needs at least two keys.
    if (round % 3 != 0 && count > 1) {
      const int twin = std::uniform_int_distribution<int>(0, count - 2)(random);
      // Drawn from the places after the twin. With 5 keys the twin is at most 3, which leaves 4
      // for the repeat.
      const int repeat = std::uniform_int_distribution<int>(twin + 1, count - 1)(random);
      keys[repeat] = keys[twin];
      // An empty string means that no repeat was planted; real keys start with k and are never
      // empty.
      expected_repeat = keys[twin];
    }
    std::string text = "{";
    for (int i = 0; i < count; ++i) {
      text += (i == 0 ? "\"" : ",\"") + keys[i] + "\":" + std::to_string(i);
    }
    text += "}";
    const auto parsed = parse(text);
    if (expected_repeat.empty()) {
      EXPECT_TRUE(parsed.has_value()) << text;
    } else {
      ASSERT_FALSE(parsed.has_value()) << text;
      EXPECT_EQ(parsed.error().message, "duplicate field `" + expected_repeat + "`") << text;
    }
  }
}

TEST(JsonParse, AcceptsValidUnicode) {
  const auto parsed = parse(R"(["Zoë", "\u00e9\ud83c\udfb5", "日本"])");
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ((*parsed)[1], "\xC3\xA9\xF0\x9F\x8E\xB5");
  // The first half of a surrogate pair on its own names no character and is refused.
  EXPECT_FALSE(parse(R"(["\ud83c"])").has_value());
}

}  // namespace
}  // namespace base::json
