/*
 * Checks how JSON values become C++ integers, floats, booleans, strings, sequences, maps and
 * enumerations, and the exact message each refusal gives. Most tests are a table of JSON literals
 * and expected texts: check passes a literal to outcome, which parses it, applies the reader under
 * test and renders either the value or the error as one string. Because both share that form, a
 * single table can mix accepted and refused input. Readers that yield containers or enumerators
 * are wrapped in lambdas that turn their result into something printable first.
 */
#include "base/json/json.h"
#include "base/number_text.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace base::json {
namespace {

// A literal that does not parse is recorded as a failure but does not stop the test: the caller
// goes on with a default Value, so its own comparison still runs.
Value parsed(std::string_view text) {
  auto value = parse(text);
  EXPECT_TRUE(value.has_value()) << text;
  return value.value_or(Value());
}

// Reads `text` with `reader` and gives the value's text, or "error: " and the message.
template <class Reader>
std::string outcome(std::string_view text, Reader reader) {
  // The parsed value is a temporary that is gone after this statement, so the reader's result has
  // to own its data. A reader returning views into the value would leave them dangling in the
  // lines below.
  const auto read_value = reader(parsed(text));
  if (!read_value) {
    return "error: " + read_value.error().text();
  }
  // The branch is chosen at compile time, so number_text is instantiated just for results that are
  // neither strings nor booleans. Booleans need their own branch to come out as words.
  if constexpr (std::is_same_v<std::decay_t<decltype(*read_value)>, std::string>) {
    return *read_value;
  } else if constexpr (std::is_same_v<std::decay_t<decltype(*read_value)>, bool>) {
    return *read_value ? "true" : "false";
  } else {
    return number_text(*read_value);
  }
}

// One table row: the JSON text to read, and what outcome must make of it, which for refused input
// is "error: " followed by the message.
struct Case {
  std::string literal;
  std::string expected;
};

template <class Reader>
void check(Reader reader, std::initializer_list<Case> cases) {
  // A mismatch does not end the loop, so one run reports all wrong rows, and the literal is
  // printed to tell them apart.
  for (const auto& [literal, expected] : cases) {
    EXPECT_EQ(outcome(literal, reader), expected) << literal;
  }
}

TEST(JsonRead, UnsignedIntegers) {
  // 18446744073709551615 is 2^64 - 1, the largest u64. One more fits no integer kind, so the
  // parser delivers a floating point number and the refusal concerns the type, not the range. -0,
  // 3.0 and 1e3 are floating point as well, and are refused even though their values are whole.
  check(read_integer<std::uint64_t>,
        {
            {"0", "0"},
            {"18446744073709551615", "18446744073709551615"},
            {"18446744073709551616",
             "error: invalid type: floating point `18446744073709552000`, expected u64"},
            {"-1", "error: invalid value: integer `-1`, expected u64"},
            {"-0", "error: invalid type: floating point `-0`, expected u64"},
            {"3.0", "error: invalid type: floating point `3`, expected u64"},
            {"1e3", "error: invalid type: floating point `1000`, expected u64"},
            {"null", "error: invalid type: null, expected u64"},
            {"\"3\"", "error: invalid type: string \"3\", expected u64"},
            {"true", "error: invalid type: boolean `true`, expected u64"},
            {"[]", "error: invalid type: sequence, expected u64"},
            {"{}", "error: invalid type: map, expected u64"},
        });
  // Past the limit of a narrower type the number is still parsed as an integer, so 4294967296
  // (2^32) is an invalid value here, not an invalid type as 2^64 is for u64.
  check(read_integer<std::uint32_t>, {
                                         {"4294967295", "4294967295"},
                                         {"4294967296", "error: invalid value: integer `4294967296`, expected u32"},
                                         {"-1", "error: invalid value: integer `-1`, expected u32"},
                                     });
  check(read_integer<std::uint8_t>, {{"256", "error: invalid value: integer `256`, expected u8"}});

  // Values built in code hold positive numbers of signed types as signed integers.
  EXPECT_EQ(read_integer<std::uint16_t>(Value(5)).value(), 5u);
  EXPECT_EQ(read_integer<std::uint16_t>(Value(-5)).error().message, "invalid value: integer `-5`, expected u16");
}

TEST(JsonRead, IntegerKeys) {
  // JSON object keys are strings, so an integer key is read from its characters. Signs, leading
  // zeros, fractions, exponents and spaces are refused, which leaves one spelling per number: "01"
  // and "1" cannot both stand for 1 in the same map.
  const auto key_outcome = [](std::string_view key) -> std::string {
    auto number = read_integer_key<std::uint64_t>(key);
    return number ? std::to_string(*number) : "error: " + number.error().message;
  };
  EXPECT_EQ(key_outcome("0"), "0");
  EXPECT_EQ(key_outcome("10"), "10");
  EXPECT_EQ(key_outcome("18446744073709551615"), "18446744073709551615");
  // The last entry is well formed but one too large for u64. It gets the same message as malformed
  // text, so a caller cannot tell the two apart by the wording.
  for (const std::string_view refused : {"01", "-1", "+1", "1.0", "1e3", " 1", "1 ", "", "x",
                                         "18446744073709551616"}) {
    EXPECT_EQ(key_outcome(refused), fmt::format("error: invalid value: string \"{}\", expected u64", refused));
  }
  EXPECT_EQ(read_integer_key<std::uint8_t>("256").error().message, "invalid value: string \"256\", expected u8");
}

TEST(JsonRead, SignedIntegers) {
  // The limits are -2^31 and 2^31 - 1, tested on both sides: the last number that fits, then the
  // first that does not.
  check(read_integer<std::int32_t>, {
                                        {"-2147483648", "-2147483648"},
                                        {"2147483647", "2147483647"},
                                        {"2147483648", "error: invalid value: integer `2147483648`, expected i32"},
                                        {"-2147483649", "error: invalid value: integer `-2147483649`, expected i32"},
                                        {"2.5", "error: invalid type: floating point `2.5`, expected i32"},
                                    });
  // 2^63 is one too large for i64 but still fits u64, so it arrives as an integer and is refused
  // by value.
  check(read_integer<std::int64_t>, {{"9223372036854775808",
                                      "error: invalid value: integer `9223372036854775808`, expected i64"}});
}

TEST(JsonRead, Floats) {
  // 0.1 and 0.10000000149011612 round to the same float, and the printed text is the short form of
  // it. 1e39 lies beyond the largest float, about 3.4e38, and becomes infinity instead of an
  // error. 2^64 - 1 rounds to 2^64 as a float, printed with the few digits that identify it and
  // then zeros. -0 keeps its sign.
  check(read_f32, {
                      {"3", "3"},
                      {"-3", "-3"},
                      {"0.1", "0.1"},
                      {"0.10000000149011612", "0.1"},
                      {"1e39", "inf"},
                      {"-1e39", "-inf"},
                      {"-0", "-0"},
                      {"18446744073709551615", "18446744000000000000"},
                      {"null", "error: invalid type: null, expected f32"},
                      {"\"1\"", "error: invalid type: string \"1\", expected f32"},
                  });
  // Large numbers print in full without an exponent, so the expected text for 1e300 is a 1 and 300
  // zeros.
  check(read_f64, {
                      {"0.1", "0.1"},
                      {"-7", "-7"},
                      {"1e300", "1" + std::string(300, '0')},
                      {"false", "error: invalid type: boolean `false`, expected f64"},
                  });
}

TEST(JsonRead, BooleansAndStrings) {
  check(read_bool, {
                       {"true", "true"},
                       {"false", "false"},
                       {"0", "error: invalid type: integer `0`, expected a boolean"},
                       {"null", "error: invalid type: null, expected a boolean"},
                   });
  check(read_string, {
                         {"\"Dialogue\"", "Dialogue"},
                         {"\"\"", ""},
                         {"7", "error: invalid type: integer `7`, expected a string"},
                         {"[\"a\"]", "error: invalid type: sequence, expected a string"},
                     });
  EXPECT_EQ(invalid_type(Value("say \"hi\"\n\x01"), "u8").message,
            "invalid type: string \"say \\\"hi\\\"\\n\\u{1}\", expected u8");
}

TEST(JsonRead, Sequences) {
  // read_sequence receives the element reader as an argument, so the same call works for any
  // element type that has a reader.
  const auto read_u64s = [](const Value& value) { return read_sequence(value, read_integer<std::uint64_t>); };
  const auto joined = [&](std::string_view text) -> std::string {
    auto numbers = read_u64s(parsed(text));
    if (!numbers) {
      return "error: " + numbers.error().text();
    }
    std::string result;
    for (auto n : *numbers) {
      // The semicolon after each number shows order and boundaries, and makes an empty sequence
      // the empty string.
      result += std::to_string(n) + ";";
    }
    return result;
  };
  EXPECT_EQ(joined("[3, 1, 2]"), "3;1;2;");
  EXPECT_EQ(joined("[]"), "");
  EXPECT_EQ(joined("null"), "error: invalid type: null, expected a sequence");
  EXPECT_EQ(joined("{}"), "error: invalid type: map, expected a sequence");
  // One refused element fails the whole sequence: the 1 before it is not returned, and the
  // element's own error comes out unchanged.
  EXPECT_EQ(joined("[1, -1]"), "error: invalid value: integer `-1`, expected u64");
}

TEST(JsonRead, MapsInKeyOrderAndOptionalStrings) {
  const auto joined = [](std::string_view text) -> std::string {
    auto numbers = read_map<std::uint64_t>(parsed(text), read_integer<std::uint64_t>);
    if (!numbers) {
      return "error: " + numbers.error().text();
    }
    std::string result;
    for (const auto& [key, n] : *numbers) {
      result += key + "=" + std::to_string(n) + ";";
    }
    return result;
  };
  // The text has b first but the result starts with a, so iteration follows the keys and not the
  // order in the text.
  EXPECT_EQ(joined(R"({"b": 2, "a": 1})"), "a=1;b=2;");
  EXPECT_EQ(joined("{}"), "");
  EXPECT_EQ(joined("[1]"), "error: invalid type: sequence, expected a map");
  EXPECT_EQ(joined(R"({"a": 1, "b": -1})"), "error: invalid value: integer `-1`, expected u64");

  // Two layers are checked: the outer result says whether reading worked, the inner optional
  // whether there was a string. null is a success with an empty optional, while a number is a
  // failure.
  EXPECT_EQ(read_optional_string(parsed("null")).value(), std::optional<std::string>());
  EXPECT_EQ(read_optional_string(parsed(R"("notes")")).value(), std::optional<std::string>("notes"));
  EXPECT_EQ(read_optional_string(parsed("1")).error().text(), "invalid type: integer `1`, expected a string");
}

enum class Kind { Dialogue, Music, Effects, Ambience, Other };
// Position ties a name to its enumerator, so this list must keep the order of Kind: "Music" is at
// index 1 and comes back as 1. The message for an unknown variant lists the names in this order
// too.
constexpr std::array<std::string_view, 5> kKindNames = {"Dialogue", "Music", "Effects", "Ambience", "Other"};

TEST(JsonRead, EnumerationsWithoutData) {
  const auto read_kind = [](const Value& v) -> Result<int> {
    auto kind = read_unit_enum<Kind>(v, kKindNames);
    if (!kind) {
      return std::unexpected(kind.error());
    }
    // The enumerator is turned into its number so that outcome can print it.
    return static_cast<int>(*kind);
  };
  // A variant without data may be written as its bare name or as an object whose one key is the
  // name and whose value is null. Names are case-sensitive. An object with no key and one with two
  // get the same message, since exactly one is required.
  check(read_kind,
        {
            {"\"Music\"", "1"},
            {"{\"Other\": null}", "4"},
            {"\"music\"",
             "error: unknown variant `music`, expected one of `Dialogue`, `Music`, `Effects`, `Ambience`, `Other`"},
            {"{\"Music\": 1}", "error: invalid type: integer `1`, expected unit"},
            {"{\"Music\": {}}", "error: invalid type: map, expected unit"},
            {"{}", "error: invalid value: map, expected map with a single key"},
            {"{\"Music\": null, \"Other\": null}", "error: invalid value: map, expected map with a single key"},
            {"3", "error: invalid type: integer `3`, expected string or map"},
            {"null", "error: invalid type: null, expected string or map"},
        });
  const Value notch = parsed("{\"Notch\": {}}");
  const auto variant = read_variant(notch, std::array<std::string_view, 1>{"Notch"});
  ASSERT_TRUE(variant.has_value());
  // With accept_empty_object set, {} passes as the payload of a variant without data. Without it
  // the same shape is refused, as {"Music": {}} is in the table above.
  EXPECT_TRUE(read_unit_payload(*variant, /*accept_empty_object=*/true).has_value());
}

// read_output tests for index 0, so Master has to stay first.
constexpr std::array<std::string_view, 2> kOutputNames = {"Master", "Bus"};

// 0 for Master, the bus id + 1 for a bus.
Result<std::uint64_t> read_output(const Value& value) {
  // read_variant settles which variant is named but leaves the payload unjudged, so each branch
  // below has to check its own.
  auto variant = read_variant(value, kOutputNames);
  if (!variant) {
    return std::unexpected(variant.error());
  }
  if (variant->index == 0) {
    // Without this check {"Master": 1} would be taken for a plain Master and its payload silently
    // dropped.
    if (auto unit = read_unit_payload(*variant); !unit) {
      return std::unexpected(unit.error());
    }
    return 0;
  }
  // This fails when just the bare name "Bus" was given. A null payload does count as present:
  // {"Bus": null} gets past here and is refused by read_integer.
  auto payload = read_payload(*variant);
  if (!payload) {
    return std::unexpected(payload.error());
  }
  auto id = read_integer<std::uint64_t>(*payload);
  if (!id) {
    return std::unexpected(id.error());
  }
  // The shift keeps bus 0 apart from Master, so {"Bus": 3} gives 4.
  return *id + 1;
}

TEST(JsonRead, EnumerationWithData) {
  check(read_output, {
                         {"\"Master\"", "0"},
                         {"{\"Master\": null}", "0"},
                         {"{\"Bus\": 3}", "4"},
                         {"\"Bus\"", "error: invalid type: unit variant, expected newtype variant"},
                         {"{\"Bus\": null}", "error: invalid type: null, expected u64"},
                         {"{\"Bus\": -3}", "error: invalid value: integer `-3`, expected u64"},
                         {"{\"Master\": 1}", "error: invalid type: integer `1`, expected unit"},
                         {"{\"Master\": null, \"Bus\": 3}", "error: invalid value: map, expected map with a single key"},
                         {"\"Send\"", "error: unknown variant `Send`, expected one of `Master`, `Bus`"},
                     });
}

}  // namespace
}  // namespace base::json
