/*
 * Checks the JSON writer and the manifest that lists the parts and chunks of a session file. The
 * writer tests fix its output byte for byte. The parser tests cover what parse_manifest reads,
 * which keys it keeps without knowing them, and the exact message for each refusal. The last group
 * runs the other way: build_part_table makes a manifest from container data, taking over what an
 * earlier file carried, such as its creation time, version and unknown keys.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/json/parse.h"
#include "document/session_file/container_manifest.h"
#include "document/session_file/entry_name.h"
#include "document/session_file/json_text.h"

namespace sound_app::document {
namespace {

using base::json::Value;

// Dereferences the result unchecked, so the text must be valid JSON.
Value parsed(std::string_view text) { return *base::json::parse(text); }

std::string compact(const Value& value) { return *json_to_string(value); }

std::string indented(const Value& value) {
  std::string out;
  EXPECT_TRUE(append_json(value, out, /*indented=*/true).has_value());
  return out;
}

TEST(JsonText, CompactAndIndentedFormsAreExact) {
  // The input escapes the letter é, but the output has it as the UTF-8 bytes c3 a9. Control
  // characters stay escaped and the slash is left alone. Key b stays before a, so keys are not
  // sorted.
  const Value value = parsed(R"({"b":1,"a":[1,-2,{"x":null,"y":true}],"e":{},"f":[],"s":"q\"\\\b\f\n\r\t\u0001\u001f\u00e9/"})");
  EXPECT_EQ(compact(value),
            "{\"b\":1,\"a\":[1,-2,{\"x\":null,\"y\":true}],\"e\":{},\"f\":[],"
            "\"s\":\"q\\\"\\\\\\b\\f\\n\\r\\t\\u0001\\u001f\xc3\xa9/\"}");
  EXPECT_EQ(indented(value),
            "{\n"
            "  \"b\": 1,\n"
            "  \"a\": [\n"
            "    1,\n"
            "    -2,\n"
            "    {\n"
            "      \"x\": null,\n"
            "      \"y\": true\n"
            "    }\n"
            "  ],\n"
            "  \"e\": {},\n"
            "  \"f\": [],\n"
            "  \"s\": \"q\\\"\\\\\\b\\f\\n\\r\\t\\u0001\\u001f\xc3\xa9/\"\n"
            "}");
  EXPECT_EQ(indented(Value::object()), "{}");
}

// Shortest digits that give the same double, in plain notation from 1e-4 up to below 1e15 and with
// an exponent outside that range. Whole numbers keep a trailing .0. JSON has no form for NaN or
// infinity, so these become null.
TEST(JsonText, FloatsTakeTheShortestFormThatReadsBack) {
  const std::vector<std::pair<double, std::string>> cases = {
      {1.0, "1.0"},
      {-0.0, "-0.0"},
      {0.1, "0.1"},
      {100000.0, "100000.0"},
      {1e21, "1e+21"},
      {123456789012345.0, "123456789012345.0"},
      {1e15, "1e+15"},
      {1.5, "1.5"},
      {-2.25e-3, "-0.00225"},
      {1e-4, "0.0001"},
      {1e-5, "1e-05"},
      {-1e-5, "-1e-05"},
      {4.1752050594835e+78, "4.1752050594835e+78"},
      {static_cast<double>(0.1f), "0.10000000149011612"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::quiet_NaN(), "null"},
      {std::numeric_limits<double>::infinity(), "null"},
      {-std::numeric_limits<double>::infinity(), "null"},
  };
  for (const auto& [number, text] : cases) {
    EXPECT_EQ(compact(Value(number)), text);
    // A value written as null cannot be read back, so only finite numbers make the round trip.
    if (std::isfinite(number)) {
      const Value read = parsed(text);
      // Without the .0, 1.0 would come back as an integer. The comparison below treats -0.0 and
      // 0.0 as equal, so the sign of zero is checked by the text alone.
      ASSERT_TRUE(read.is_number_float()) << text;
      EXPECT_EQ(read.get<double>(), number);
    }
  }
  EXPECT_EQ(compact(Value(std::uint64_t{18446744073709551615u})), "18446744073709551615");
  // The smallest value is written as a subtraction because 9223372036854775808 does not fit a
  // signed 64-bit literal.
  EXPECT_EQ(compact(Value(std::int64_t{-9223372036854775807 - 1})), "-9223372036854775808");
}

TEST(JsonText, InvalidUtf8IsNotWritable) {
  // In order: a byte that never occurs, a sequence cut short, a surrogate, an overlong form of the
  // slash, and a code point above U+10FFFF.
  for (const std::string& bad : {std::string("\xff"), std::string("a\xc3"), std::string("\xed\xa0\x80"),
                                 std::string("\xc0\xaf"), std::string("\xf4\x90\x80\x80")}) {
    Value value = Value::object();
    value["k"] = bad;
    auto text = json_to_string(value);
    ASSERT_FALSE(text.has_value());
    const auto* damaged = text.error().get_if<ProjectFileError::Damaged>();
    ASSERT_NE(damaged, nullptr);
    EXPECT_TRUE(damaged->text.starts_with("not writable as JSON: invalid UTF-8 in \"")) << damaged->text;
  }
  // Keys are checked like values.
  Value key_value = Value::object();
  key_value["\xff"] = 1;
  EXPECT_FALSE(json_to_string(key_value).has_value());
}

// Holds just the six required keys. Other tests insert text at position 1, right after the opening
// brace, so what they insert must end with a comma.
constexpr std::string_view kMinimal =
    R"({"format":"sound","version":2,"min_reader":2,"app_version":"1.2.1","created":5,"modified":6})";

std::string without(std::string_view key) {
  Value value = parsed(kMinimal);
  value.erase(std::string(key));
  return compact(value);
}

TEST(ParseManifest, ReadsTheKnownKeysAndKeepsTheRest) {
  // Unknown keys occur at three levels, the manifest, a part and a chunk, and each must end up in
  // the extra of its own level. A null thumbnail counts as none, and space around the object is
  // allowed.
  auto manifest = parse_manifest(
      R"( {"zeta":[1],"format":"sound","version":2,"min_reader":2,"app_version":"9","created":-5,"modified":6,)"
      R"("parts":{"p":{"size":3,"note":"n"}},"chunks":{")" +
      std::string(64, 'b') + R"(":{"kind":"f32","size":9,"x":1}},"thumbnail":null,"alpha":{"b":2}}
)");
  ASSERT_TRUE(manifest.has_value()) << manifest.error().text();
  EXPECT_EQ(manifest->format, "sound");
  EXPECT_EQ(manifest->app_version, "9");
  EXPECT_EQ(manifest->created, -5);
  EXPECT_EQ(manifest->thumbnail, std::nullopt);
  EXPECT_EQ(compact(manifest->extra), R"({"zeta":[1],"alpha":{"b":2}})");
  EXPECT_EQ(manifest->parts.at("p").size, 3u);
  EXPECT_EQ(compact(manifest->parts.at("p").extra), R"({"note":"n"})");
  EXPECT_EQ(manifest->chunks.at(std::string(64, 'b')).kind, "f32");
  EXPECT_EQ(compact(manifest->chunks.at(std::string(64, 'b')).extra), R"({"x":1})");

  // Parts, chunks and thumbnail may be left out and are then empty.
  auto minimal = parse_manifest(kMinimal);
  ASSERT_TRUE(minimal.has_value());
  EXPECT_TRUE(minimal->parts.empty());
  EXPECT_TRUE(minimal->chunks.empty());
  EXPECT_EQ(minimal->thumbnail, std::nullopt);
}

TEST(ParseManifest, RefusesWithTheReadersMessages) {
  const std::string chunk_key = "\"" + std::string(64, 'c') + "\"";
  // Missing keys are reported in a fixed order, so a text with only app_version names format
  // first. The minimal text has 92 characters, which puts the added x at column 93. Nesting stops
  // at the 129th level: a bare run of brackets fails at column 129. Inside the object, which takes
  // one level itself, the run starts at column 18, so its 128th bracket, at column 145, is the one
  // refused.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"[]", "invalid type: sequence, expected struct Manifest"},
      {"3", "invalid type: integer `3`, expected struct Manifest"},
      {"{}", "missing field `format`"},
      {without("format"), "missing field `format`"},
      {without("version"), "missing field `version`"},
      {without("min_reader"), "missing field `min_reader`"},
      {without("app_version"), "missing field `app_version`"},
      {without("created"), "missing field `created`"},
      {without("modified"), "missing field `modified`"},
      {R"({"app_version":"1"})", "missing field `format`"},
      {std::string(kMinimal).insert(1, R"("version":2,)"), "duplicate field `version`"},
      {std::string(kMinimal).insert(1, R"("parts":{},"parts":{},)"), "duplicate field `parts`"},
      {std::string(kMinimal).insert(1, R"("parts":{"p":{"size":1,"size":1}},)"), "duplicate field `size`"},
      {std::string(kMinimal).insert(1, R"("chunks":{)" + chunk_key + R"(:{"kind":"f32","kind":"f32","size":1}},)"),
       "duplicate field `kind`"},
      {std::string(kMinimal).insert(1, R"("a":{"b":1,"b":2},"format":"x",)"), "duplicate field `format`"},
      {without("version").insert(1, R"("version":-1,)"), "invalid value: integer `-1`, expected u32"},
      {std::string(kMinimal).insert(1, R"("parts":{"p":{}},)"), "missing field `size`"},
      {std::string(kMinimal).insert(1, R"("parts":[],)"), "invalid type: sequence, expected a map"},
      {std::string(kMinimal).insert(1, R"("chunks":{)" + chunk_key + R"(:{"size":1}},)"), "missing field `kind`"},
      {std::string(kMinimal).insert(1, R"("chunks":{)" + chunk_key + R"(:{"kind":"f32"}},)"), "missing field `size`"},
      {std::string(kMinimal).insert(1, R"("chunks":{)" + chunk_key + R"(:{"kind":"F32","size":1}},)"),
       "damaged: bad chunk kind F32"},
      {std::string(kMinimal).insert(1, R"("thumbnail":3,)"), "invalid type: integer `3`, expected a string"},
      {std::string(kMinimal) + "x", "trailing characters at line 1 column 93"},
      {std::string(130, '[') + std::string(130, ']'), "recursion limit exceeded at line 1 column 129"},
      // A repeated key that may repeat sends the text down the lenient path, which names the place too.
      {std::string(kMinimal).insert(1, R"("x":1,"x":2,"y":)" + std::string(130, '[') + std::string(130, ']') + ","),
       "recursion limit exceeded at line 1 column 145"},
      {std::string(kMinimal).insert(1, R"("x":1,"z":2,"y":)" + std::string(130, '[') + std::string(130, ']') + ","),
       "recursion limit exceeded at line 1 column 145"},
  };
  for (const auto& [text, message] : cases) {
    auto manifest = parse_manifest(text);
    ASSERT_FALSE(manifest.has_value()) << text;
    EXPECT_EQ(manifest.error().text(), message) << text;
  }
}

// Repeats are refused for known fields but allowed for part names, chunk ids and unknown keys. The
// later value replaces the earlier one whole: part p ends with size 2 and without the n of its
// first form.
TEST(ParseManifest, RepeatedPartsChunksAndUnknownKeysKeepTheLaterValue) {
  const std::string chunk_key = "\"" + std::string(64, 'c') + "\"";
  auto manifest = parse_manifest(std::string(kMinimal).insert(
      1, R"("x":1,"parts":{"p":{"size":1,"n":{"m":1,"m":2}},"p":{"size":2}},"chunks":{)" + chunk_key +
             R"(:{"kind":"f32","size":1},)" + chunk_key + R"(:{"kind":"picture","size":3}},"x":{"y":[0],"y":[1]},)"));
  ASSERT_TRUE(manifest.has_value()) << manifest.error().text();
  EXPECT_EQ(manifest->parts.at("p").size, 2u);
  EXPECT_EQ(compact(manifest->parts.at("p").extra), "{}");
  EXPECT_EQ(manifest->chunks.at(std::string(64, 'c')), (ChunkInfo{"picture", 3, Value::object()}));
  EXPECT_EQ(compact(manifest->extra), R"({"x":{"y":[1]}})");
}

// The unknown key stands first in the input but is written last, after the thumbnail if there is
// one.
TEST(ManifestValue, WritesTheKeysInOrderAndTheUnknownOnesLast) {
  auto manifest = parse_manifest(std::string(kMinimal).insert(1, R"("later":1,)"));
  ASSERT_TRUE(manifest.has_value());
  std::string text;
  ASSERT_TRUE(manifest_to_json(*manifest, text).has_value());
  EXPECT_EQ(text,
            R"({"format":"sound","version":2,"min_reader":2,"app_version":"1.2.1","created":5,"modified":6,)"
            R"("parts":{},"chunks":{},"later":1})");
  manifest->thumbnail = "thumbnail.png";
  text.clear();
  ASSERT_TRUE(manifest_to_json(*manifest, text).has_value());
  EXPECT_TRUE(text.ends_with(R"("chunks":{},"thumbnail":"thumbnail.png","later":1})")) << text;
}

// Part b is added before a, and extras exist for part a, for the chunk and for the manifest
// itself, so that tests can see each one reach its own place and part b stay without any.
ContainerData data_with_parts() {
  ContainerData data;
  data.parts.emplace("b", parsed(R"({"x":[1,2]})"));
  data.parts.emplace("a", parsed(R"({"x":[1,2]})"));
  data.carried.part_extras.emplace("a", parsed(R"({"keep":true})"));
  const std::vector<std::uint8_t> bytes(300, 7);
  const base::ChunkId id = chunk_id_of(bytes);
  data.chunks.emplace(id, StoredChunk{"f32", std::make_shared<const Bytes>(bytes)});
  data.carried.chunk_extras.emplace(id, parsed(R"({"c":1})"));
  data.carried.extra = parsed(R"({"z":1})");
  return data;
}

TEST(BuildPartTable, FillsTheManifestForASave) {
  auto manifest = build_part_table(data_with_parts(), 1000);
  ASSERT_TRUE(manifest.has_value());
  EXPECT_EQ(manifest->format, "sound");
  EXPECT_EQ(manifest->app_version, "1.2.1");
  EXPECT_EQ(manifest->version, 2u);
  EXPECT_EQ(manifest->min_reader, 2u);
  EXPECT_EQ(manifest->created, 1000);
  EXPECT_EQ(manifest->modified, 1000);
  EXPECT_EQ(manifest->thumbnail, std::nullopt);
  ASSERT_EQ(manifest->parts.size(), 2u);
  // The size is that of the part's compact text, 11 bytes here. The carried extra goes into the
  // table and is not counted.
  EXPECT_EQ(manifest->parts.at("a").size, std::string(R"({"x":[1,2]})").size());
  EXPECT_EQ(compact(manifest->parts.at("a").extra), R"({"keep":true})");
  EXPECT_EQ(compact(manifest->parts.at("b").extra), "{}");
  ASSERT_EQ(manifest->chunks.size(), 1u);
  const auto& [id_text, info] = *manifest->chunks.begin();
  EXPECT_EQ(info.kind, "f32");
  EXPECT_EQ(info.size, 300u);
  EXPECT_EQ(compact(info.extra), R"({"c":1})");
  EXPECT_EQ(compact(manifest->extra), R"({"z":1})");

  ContainerData reopened = data_with_parts();
  // A carried creation time wins over the time of the save, while modified takes the time of the
  // save.
  reopened.carried.created = 17;
  // The manifest gets the name of the thumbnail entry, not the bytes.
  reopened.thumbnail = std::vector<std::uint8_t>{1};
  manifest = build_part_table(reopened, 1000);
  ASSERT_TRUE(manifest.has_value());
  EXPECT_EQ(manifest->created, 17);
  EXPECT_EQ(manifest->modified, 1000);
  EXPECT_EQ(manifest->thumbnail, "thumbnail.png");
}

TEST(BuildPartTable, CarriesVersionsFromThreeOn) {
  using Versions = std::optional<std::pair<std::uint32_t, std::uint32_t>>;
  // Versions below 3 are written as 2 and 2, even when 1 and 1 was carried. From 3 on both numbers
  // are kept, so 5 and 4 stay 5 and 4, and saving does not lower what a newer file asks of its
  // readers.
  const std::vector<std::pair<Versions, std::pair<std::uint32_t, std::uint32_t>>> cases = {
      {std::nullopt, {2, 2}}, {std::pair(2u, 2u), {2, 2}}, {std::pair(1u, 1u), {2, 2}},
      {std::pair(3u, 2u), {3, 2}}, {std::pair(5u, 2u), {5, 2}}, {std::pair(5u, 4u), {5, 4}},
  };
  for (const auto& [carried, written] : cases) {
    ContainerData data;
    data.carried.carried_version = carried;
    auto manifest = build_part_table(data, 0);
    ASSERT_TRUE(manifest.has_value());
    EXPECT_EQ(std::pair(manifest->version, manifest->min_reader), written);
  }
}

TEST(BuildPartTable, RefusesBadPartsAndUnwritableValues) {
  ContainerData bad_name;
  // The capital letter makes the name invalid, and one bad name refuses the whole table.
  bad_name.parts.emplace("Bad", Value::object());
  auto manifest = build_part_table(bad_name, 0);
  ASSERT_FALSE(manifest.has_value());
  EXPECT_EQ(manifest.error(), container_error("bad part name Bad"));

  ContainerData bad_text;
  bad_text.parts.emplace("p", Value("\xff"));
  manifest = build_part_table(bad_text, 0);
  ASSERT_FALSE(manifest.has_value());
  // The message itself has to be valid UTF-8, so the bad byte is shown as the replacement
  // character.
  EXPECT_EQ(manifest.error(), container_error("not writable as JSON: invalid UTF-8 in \"\xef\xbf\xbd\""));
}

TEST(UnixSeconds, AClockBefore1970GivesZero) {
  using std::chrono::seconds;
  using std::chrono::system_clock;
  EXPECT_EQ(unix_seconds(system_clock::time_point(seconds(1'700'000'000))), 1'700'000'000);
  // Five seconds before 1970 would be -5; it is raised to 0.
  EXPECT_EQ(unix_seconds(system_clock::time_point(seconds(-5))), 0);
}

}  // namespace
}  // namespace sound_app::document
