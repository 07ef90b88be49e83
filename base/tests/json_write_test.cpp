/*
 * Checks building objects with ObjectBuilder and turning values into text with to_text. Numbers
 * are followed through text and back, replaced keys must keep their place, and malformed strings
 * must come back as an error result.
 */
#include "base/json/json.h"

#include <gtest/gtest.h>

#include <limits>

namespace base::json {
namespace {

TEST(JsonWrite, NumbersKeepTheirKindAndValue) {
  // Floats are widened to double, so 0.1f shows the extra digits of 0.10000000149011612. -6.0
  // keeps its fraction and so stays floating point when parsed again, while NaN and infinity turn
  // into null.
  Value object = ObjectBuilder()
                     .set("gain", f32_value(0.1f))
                     .set("q", f32_value(0.707f))
                     .set("nan", f32_value(std::numeric_limits<float>::quiet_NaN()))
                     .set("inf", f64_value(-std::numeric_limits<double>::infinity()))
                     .set("db", f32_value(-6.0f))
                     .set("count", Value(std::uint32_t{3}))
                     .set("id", Value(std::numeric_limits<std::uint64_t>::max()))
                     .take();
  EXPECT_TRUE(object["count"].is_number_unsigned());
  EXPECT_EQ(to_text(object).value(),
            R"({"gain":0.10000000149011612,"q":0.7070000171661377,"nan":null,"inf":null,"db":-6.0,)"
            R"("count":3,"id":18446744073709551615})");

  const auto back = parse(to_text(object).value());
  ASSERT_TRUE(back.has_value());
  // Exact comparison is right here: the written digits identify the widened double, and narrowing
  // that gives back the same float.
  EXPECT_EQ(read_f32((*back)["gain"]).value(), 0.1f);
  EXPECT_EQ(read_f32((*back)["q"]).value(), 0.707f);
  EXPECT_EQ(read_integer<std::uint64_t>((*back)["id"]).value(), std::numeric_limits<std::uint64_t>::max());
  // NaN was written as null, which read_f32 refuses, so values that are not finite do not survive
  // the round trip.
  EXPECT_FALSE(read_f32((*back)["nan"]).has_value());
}

TEST(JsonWrite, BuilderReplacesKeepingThePlace) {
  ObjectBuilder builder;
  for (int i = 0; i < 100; ++i) {
    builder.set("k" + std::to_string(i), i);
  }
  // Setting a key again changes the value in its old position: k3 stays at index 3 and the size
  // stays 100.
  builder.set("k3", "three").set("k99", "last");
  EXPECT_TRUE(builder.contains("k50"));
  EXPECT_FALSE(builder.contains("k100"));
  const Value object = builder.take();
  ASSERT_EQ(object.size(), 100u);
  EXPECT_EQ(members_of(object)[3].second, "three");
  EXPECT_EQ(members_of(object)[99].second, "last");
  // The first take empties the builder, and a further one gives an empty object, not null.
  EXPECT_EQ(builder.take(), Value::object());
}

TEST(JsonWrite, InvalidUtf8IsAnErrorNotAnException) {
  // The byte 0xFF cannot occur in UTF-8. The failure arrives in the result, so callers need no try
  // block.
  const auto text = to_text(Value("\xFF"));
  ASSERT_FALSE(text.has_value());
  EXPECT_EQ(text.error().message, "a string is not valid UTF-8");
  // The second argument is the number of spaces per nesting level, and giving it puts each element
  // on its own line.
  EXPECT_EQ(to_text(Value::array({1, "x"}), 2).value(), "[\n  1,\n  \"x\"\n]");
}

}  // namespace
}  // namespace base::json
