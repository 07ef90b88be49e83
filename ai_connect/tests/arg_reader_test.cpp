/*
 * Checks how JSON arguments become typed records: what is accepted, which message a refusal
 * carries, and how large the arguments may be. Refusals are compared word for word through a table
 * that runs one helper for many record types. The size limit is tested at the exact byte and shown
 * to come before any look at the fields.
 */
#include "ai_connect/arg_records.h"

#include <gtest/gtest.h>

#include <string>

#include "base/json/parse.h"

namespace sound_app::ai {
namespace {

using ai_connect::ToolError;
using ai_connect::ToolErrorCode;

base::json::Value parsed(std::string_view text) {
  auto value = base::json::parse(text);
  // EXPECT and not ASSERT, because a function that returns a value cannot use ASSERT. On text that
  // does not parse, the test is marked as failed and goes on with a default value.
  EXPECT_TRUE(value.has_value()) << text;
  return value ? *value : base::json::Value();
}

// The message of a refused reading, or "" when the record was read.
template <class Record>
std::string refusal(std::string_view text) {
  const auto read = parse_tool_args<Record>(parsed(text));
  if (read) {
    return "";
  }
  // Checked here so that every row of the table also proves the error code, not just the message.
  EXPECT_EQ(read.error().code, ToolErrorCode::InvalidArguments) << text;
  return read.error().message;
}

// Present keys are judged in the order they are written: with "track" at -2 before an unknown
// "bogus", the bad number is reported. Missing fields come up only once the present ones have
// passed, and then in the record's own order, so an empty object given for a selection names
// `start` and not `end`. A null in place of the whole object reads like an empty one, but a null
// in a required field is a wrong type.
TEST(ArgReader, RefusalsNameTheFirstOffendingKey) {
  // Every refusal<Record> has the same signature, so plain function pointers let one table cover
  // all record types.
  const struct {
    std::string (*read)(std::string_view);
    std::string_view args;
    std::string_view message;  // after "Invalid arguments: "
  } cases[] = {
      {refusal<NoArgs>, R"({"x":1})", "unknown field `x`, there are no fields"},
      {refusal<LoudnessArgs>, R"({"x":1})", "unknown field `x`, expected `target`"},
      {refusal<RangeArgs>, R"({"x":1})", "unknown field `x`, expected `start` or `end`"},
      {refusal<PeaksArgs>, R"({"Start":1})", "unknown field `Start`, expected one of `start`, `end`, `points`"},
      {refusal<SelectArgs>, R"({"start":1})", "missing field `end`"},
      {refusal<SelectArgs>, R"({})", "missing field `start`"},
      {refusal<SelectArgs>, R"(null)", "missing field `start`"},
      {refusal<EffectArgs>, R"(null)", "missing field `effect`"},
      {refusal<LoudnessArgs>, R"(null)", "missing field `target`"},
      {refusal<CutArgs>, R"(null)", "missing field `start`"},
      {refusal<MarkerArgs>, R"(null)", "missing field `name`"},
      {refusal<MarkerArgs>, R"({"at":1})", "missing field `name`"},
      {refusal<SelectArgs>, R"({"start":null,"end":1})", "invalid type: null, expected f64"},
      {refusal<CutArgs>, R"({"start":"1","end":2})", "invalid type: string \"1\", expected f64"},
      {refusal<CutArgs>, R"({"end":true,"start":"1"})", "invalid type: boolean `true`, expected f64"},
      {refusal<CutArgs>, R"({"start":1,"end":2,"mode":3})", "invalid type: integer `3`, expected a string"},
      {refusal<MarkerArgs>, R"({"name":["a"]})", "invalid type: sequence, expected a string"},
      {refusal<EffectArgs>, R"({"effect":"gain","amount":{}})", "invalid type: map, expected f32"},
      {refusal<EffectArgs>, R"({"effect":"gain","track":1.5})", "invalid type: floating point `1.5`, expected u64"},
      {refusal<EffectArgs>, R"({"effect":"gain","track":-2})", "invalid value: integer `-2`, expected u64"},
      {refusal<EffectArgs>, R"({"track":-2,"bogus":1})", "invalid value: integer `-2`, expected u64"},
      {refusal<PeaksArgs>, R"({"points":1.0})", "invalid type: floating point `1`, expected usize"},
      {refusal<PeaksArgs>, R"({"points":-1})", "invalid value: integer `-1`, expected usize"},
      {refusal<PeaksArgs>, R"({"points":1e2})", "invalid type: floating point `100`, expected usize"},
      {refusal<EffectArgs>, R"(true)", "invalid type: boolean `true`, expected struct EffectArgs"},
      {refusal<NoArgs>, R"(7)", "invalid type: integer `7`, expected struct NoArgs"},
      {refusal<ExportArgs>, R"("wav")", "invalid type: string \"wav\", expected struct ExportArgs"},
  };
  for (const auto& c : cases) {
    // The table leaves out the common prefix, which is added here.
    EXPECT_EQ(c.read(c.args), fmt::format("Invalid arguments: {}", c.message)) << c.args;
  }
}

TEST(ArgReader, ReadsValuesAndTreatsNullAsLeftOut) {
  const auto select = parse_tool_args<SelectArgs>(parsed(R"({"start":5,"end":7})"));
  ASSERT_TRUE(select.has_value());
  EXPECT_EQ(select->start, 5.0);
  EXPECT_EQ(select->end, 7.0);

  // For an optional field null means left out, unlike for a required one.
  const auto gain = parse_tool_args<EffectArgs>(parsed(R"({"effect":"gain","amount":null})"));
  ASSERT_TRUE(gain.has_value());
  EXPECT_EQ(gain->effect, "gain");
  EXPECT_FALSE(gain->amount.has_value());

  // The track is the largest 64-bit unsigned number. It would come out changed if it passed
  // through a double, so this shows that whole numbers are read as integers. The amount 5 and the
  // start 0 are written as integers and still fill floating-point fields.
  const auto louder = parse_tool_args<EffectArgs>(
      parsed(R"({"track":18446744073709551615,"amount":5,"effect":"gain","start":0,"end":1.5,"preset":"warm"})"));
  ASSERT_TRUE(louder.has_value());
  EXPECT_EQ(louder->amount, 5.0f);
  EXPECT_EQ(louder->track, 18446744073709551615u);
  EXPECT_EQ(louder->preset, "warm");
  EXPECT_EQ(louder->start, 0.0);
  EXPECT_EQ(louder->end, 1.5);

  // Zero is a given value and must stay distinct from a field that was left out.
  const auto peaks = parse_tool_args<PeaksArgs>(parsed(R"({"points":0})"));
  ASSERT_TRUE(peaks.has_value());
  EXPECT_EQ(peaks->points, 0u);

  // With no required fields, a null, an empty object and explicit nulls all give the same empty
  // record.
  for (const std::string_view empty : {"null", "{}", R"({"format":null,"loudness":null})"}) {
    const auto exported = parse_tool_args<ExportArgs>(parsed(empty));
    ASSERT_TRUE(exported.has_value()) << empty;
    EXPECT_FALSE(exported->format.has_value());
    EXPECT_FALSE(exported->loudness.has_value());
  }
  EXPECT_TRUE(parse_tool_args<NoArgs>(parsed("null")).has_value());
  EXPECT_TRUE(parse_tool_args<NoArgs>(parsed("{}")).has_value());
}

TEST(ArgReader, AmountIsNarrowedToSinglePrecision) {
  const auto read = parse_tool_args<EffectArgs>(parsed(R"({"effect":"gain","amount":0.1})"));
  ASSERT_TRUE(read.has_value());
  // 0.1 as a double and 0.1f are different numbers, so this equality holds only after rounding to
  // a float.
  EXPECT_EQ(read->amount, 0.1f);
}

// {"name":"aaa…"} whose compact text is `size` bytes long.
base::json::Value marker_args_of_size(std::size_t size) {
  // The empty frame is 11 bytes and each 'a' adds exactly one, as it needs no escaping. A size
  // below 11 would wrap around in the subtraction, so callers must ask for more.
  const std::size_t frame = std::string_view(R"({"name":""})").size();
  return base::json::Value::object({{"name", std::string(size - frame, 'a')}});
}

TEST(ArgReader, ArgumentsUpToTheLimitAreRead) {
  const auto at_limit = parse_tool_args<MarkerArgs>(marker_args_of_size(MAX_ARGS_BYTES));
  ASSERT_TRUE(at_limit.has_value());
  // 65,536 bytes less the 11 of the frame leave a name of 65,525 characters, read without being
  // cut.
  EXPECT_EQ(at_limit->name.size(), MAX_ARGS_BYTES - 11);

  // One byte more is enough to be refused.
  const auto over = parse_tool_args<MarkerArgs>(marker_args_of_size(MAX_ARGS_BYTES + 1));
  ASSERT_FALSE(over.has_value());
  EXPECT_EQ(over.error(), (ToolError{ToolErrorCode::TooLarge, "The arguments are larger than 65536 bytes."}));
}

TEST(ArgReader, SizeIsCheckedBeforeTheShape) {
  // Too large and of the wrong shape: the size decides.
  base::json::Value args = base::json::Value::object({{"x", std::string(MAX_ARGS_BYTES, 'a')}});
  // The value alone fills the limit and the frame around it adds 8 bytes. `x` is also an unknown
  // field for this record, so checking the shape first would give InvalidArguments instead.
  const auto read = parse_tool_args<NoArgs>(args);
  ASSERT_FALSE(read.has_value());
  EXPECT_EQ(read.error().code, ToolErrorCode::TooLarge);
}

}  // namespace
}  // namespace sound_app::ai
