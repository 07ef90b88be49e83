/*
 * Checks RecordReader, which fills C++ variables from a JSON object by key or from an array by
 * position. A reader is a chain of calls: each field is declared with the variable it goes to,
 * then read does the work and reports success or an error. The tests pin down the messages, which
 * fault is reported when there are several, and what happens to unknown and duplicate keys.
 * Records nest by handing a field its own reading function.
 */
#include "base/json/json.h"

#include <gtest/gtest.h>

#include <string>

namespace base::json {
namespace {

// An absent optional field leaves its variable as it was, so the initial values here are the
// defaults: length 0 and an empty note.
struct Marker {
  std::string name;
  std::uint64_t start = 0;
  std::uint64_t length = 0;
  std::string note;
};

Result<Marker> read_marker(const Value& value) {
  Marker marker;
  // The order of these declarations is part of the format: it gives the positions in the array
  // form, so ["Intro", 10, 5, "n"] fills name, start, length and note. It also decides which
  // missing field is reported first.
  auto read = RecordReader("Marker")
                  .required("name", into(marker.name))
                  .required("start", into(marker.start))
                  .optional("length", into(marker.length))
                  .optional("note", into(marker.note))
                  .read(value);
  // The error is returned in place of the marker, so a partly filled record never reaches the
  // caller.
  if (!read) {
    return std::unexpected(read.error());
  }
  return marker;
}

std::string marker_outcome(std::string_view text) {
  const auto value = parse(text);
  EXPECT_TRUE(value.has_value()) << text;
  const auto marker = read_marker(*value);
  if (!marker) {
    return "error: " + marker.error().text();
  }
  // The bars keep empty fields visible: a marker without a note ends in a bar, as in
  // "Intro|10|0|".
  return fmt::format("{}|{}|{}|{}", marker->name, marker->start, marker->length, marker->note);
}

TEST(JsonRecord, ObjectAndPositionalForms) {
  // Objects may list fields in any order, and unknown keys such as colour are skipped. Keys are
  // case-sensitive, so Name is unknown and name is missing. Arrays may leave out trailing optional
  // fields, but not required ones. The message for a short array counts all 4 declared fields, the
  // optional ones included, while a fifth element gets a different message.
  const struct {
    std::string literal;
    std::string expected;
  } cases[] = {
      {R"({"name": "Intro", "start": 10})", "Intro|10|0|"},
      {R"({"start": 10, "note": "n", "name": "Intro", "length": 5, "colour": [1, 2]})", "Intro|10|5|n"},
      {R"({"start": 10})", "error: missing field `name`"},
      {R"({})", "error: missing field `name`"},
      {R"({"name": "Intro"})", "error: missing field `start`"},
      {R"({"Name": "Intro", "start": 1})", "error: missing field `name`"},
      {R"({"name": "Intro", "start": -1})", "error: invalid value: integer `-1`, expected u64"},
      {R"(["Intro", 10])", "Intro|10|0|"},
      {R"(["Intro", 10, 5, "n"])", "Intro|10|5|n"},
      {R"([])", "error: invalid length 0, expected struct Marker with 4 elements"},
      {R"(["Intro"])", "error: invalid length 1, expected struct Marker with 4 elements"},
      {R"(["Intro", 10, 5, "n", 1])", "error: invalid length 5, expected fewer elements in array"},
      {R"(["Intro", 10.5])", "error: invalid type: floating point `10.5`, expected u64"},
      {R"("Intro")", "error: invalid type: string \"Intro\", expected struct Marker"},
      {R"(null)", "error: invalid type: null, expected struct Marker"},
  };
  for (const auto& [literal, expected] : cases) {
    EXPECT_EQ(marker_outcome(literal), expected) << literal;
  }
}

TEST(JsonRecord, SingleFieldRecordSaysElement) {
  float amount = 0;
  // The count in the message is the number of declared fields, and the noun follows it: 1 element
  // here, 4 elements for Marker.
  const auto read = RecordReader("Ducking").required("amount_db", into(amount)).read(Value::array());
  ASSERT_FALSE(read.has_value());
  EXPECT_EQ(read.error().message, "invalid length 0, expected struct Ducking with 1 element");
}

TEST(JsonRecord, UnknownKeysKeptInOrderAndArraysRefused) {
  std::uint64_t id = 0;
  Value extra;
  // Each call builds a fresh reader, while id and extra are captured by reference, so the results
  // land in the test's own variables.
  const auto reader = [&] { return RecordReader("Track").required("id", into(id)).keep_unknown(extra); };

  ASSERT_TRUE(reader().read(*parse(R"({"zeta": {"x": [1]}, "id": 4, "alpha": null})")).has_value());
  EXPECT_EQ(id, 4u);
  // The kept keys stand in the order of the text, zeta before alpha, with nested values whole and
  // the declared id left out. The parsed value is already gone here, so extra holds its own data.
  EXPECT_EQ(to_text(extra).value(), R"({"zeta":{"x":[1]},"alpha":null})");

  // An array has no key names to keep, so keep_unknown turns the positional form off. Without it
  // [4] would fill id.
  const auto from_array = reader().read(*parse("[4]"));
  ASSERT_FALSE(from_array.has_value());
  EXPECT_EQ(from_array.error().message, "invalid type: sequence, expected struct Track");
}

TEST(JsonRecord, DeniedUnknownKeysAreRefusedWhereTheyStand) {
  std::string name;
  std::uint64_t start = 0;
  const auto reader = [&](std::string_view text) {
    const auto value = parse(text);
    EXPECT_TRUE(value.has_value()) << text;
    const auto read = RecordReader("Span").required("name", into(name)).required("start", into(start)).deny_unknown().read(*value);
    return read ? std::string("ok") : read.error().text();
  };
  EXPECT_EQ(reader(R"({"name":"a","start":1})"), "ok");
  // Faults are reported in the order the members stand in the text. In the next two cases both x
  // and start are at fault: with x first the unknown field is reported, with start first its wrong
  // type is.
  EXPECT_EQ(reader(R"({"name":"a","x":1,"start":1})"), "unknown field `x`, expected one of `name`, `start`");
  EXPECT_EQ(reader(R"({"x":1,"start":"s"})"), "unknown field `x`, expected one of `name`, `start`");
  EXPECT_EQ(reader(R"({"start":"s","x":1})"), "invalid type: string \"s\", expected u64");
  // Elements of an array have no keys, so deny_unknown has nothing to refuse and the positional
  // form still works, unlike with keep_unknown.
  EXPECT_EQ(reader(R"(["a",1])"), "ok");
}

TEST(JsonRecord, FieldsReadByOwnFunctions) {
  std::vector<Marker> markers;
  // The second argument of into replaces the default way of reading the field. Since read_marker
  // runs for each element, one list can mix the array and object forms, as it does here.
  const auto read = RecordReader("Session")
                        .optional("markers", into(markers, [](const Value& v) { return read_sequence(v, read_marker); }))
                        .read(*parse(R"({"markers": [["A", 1], {"name": "B", "start": 2}]})"));
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_EQ(markers[1].name, "B");

  const auto refused = RecordReader("Session")
                           .optional("markers", into(markers, [](const Value& v) { return read_sequence(v, read_marker); }))
                           .read(*parse(R"({"markers": [["A", 1], {"start": 2}]})"));
  ASSERT_FALSE(refused.has_value());
  // The inner record's message comes out as it is, without naming the markers field around it.
  EXPECT_EQ(refused.error().message, "missing field `name`");
}

TEST(JsonRecord, DuplicateFieldInBuiltValue) {
  // Parsed text never holds a key twice; a value assembled in code can.
  Value object = Value::object();
  // Appending to the member list directly does not look for an equal key, so both entries stay.
  // The reader then refuses the second one instead of letting it overwrite the first.
  members_of(object).emplace_back("start", 1);
  members_of(object).emplace_back("start", 2);
  std::uint64_t start = 0;
  const auto read = RecordReader("Span").required("start", into(start)).read(object);
  ASSERT_FALSE(read.has_value());
  EXPECT_EQ(read.error().message, "duplicate field `start`");
}

}  // namespace
}  // namespace base::json
