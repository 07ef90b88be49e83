/*
 * Checks how rack items are written to JSON and read back, including the exact wording of the
 * errors. Text goes through the JSON parser first and then through the item reader, and a table of
 * inputs covers the accepted shapes and the failures. Further tests cover lists of items and a
 * write followed by a read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/json/json.h"
#include "dsp/rack/rack_item.h"

namespace sound_app::dsp {
namespace {

namespace json = base::json;

// A parse error is passed on in the same result type as a reader error, so the cases can compare
// one error text whichever stage refused the input.
json::Result<RackItem> read_text(std::string_view text) {
  auto value = json::parse(text);
  if (!value) return std::unexpected(value.error());
  return read_rack_item(*value);
}

// The names stand in the order of the id numbers and are compared word for word, so adding,
// renaming or reordering an id changes this text as well.
constexpr std::string_view kAllIdentifiers =
    "one of `noise_reduction`, `adaptive_noise`, `hum`, `hiss`, `clicks`, `clipping`, `gate`, "
    "`leveler`, `compressor`, `limiter`, `match_loudness`, `normalize`, `amplify`, `fade_in`, "
    "`fade_out`, `equalizer`, `graphic_eq`, `filter`, `de_esser`, `distortion`, `reverb`, "
    "`echo`, `chorus`, `flanger`, `phaser`, `pitch`, `stretch`, `speed`, `reverse`, "
    "`channel_mixer`, `invert`, `remove_dc`";

TEST(RackItemJson, WritesFxValuesOnWithWidenedFloats) {
  // 0.6f is widened to double before printing, hence the long 0.6000000238418579. JSON has no NaN
  // or infinity, so both are written as null, which the reader refuses as a value.
  const RackItem item{RackEffectId::Echo, {0.6f, std::numeric_limits<float>::quiet_NaN(), 350.0f,
                                           std::numeric_limits<float>::infinity()},
                      false};
  EXPECT_EQ(json::to_text(rack_item_to_json(item)).value(),
            R"({"fx":"echo","values":[0.6000000238418579,null,350.0,null],"on":false})");
}

// A present item means the read must succeed and the error text is not looked at. Without an item,
// the read must fail with exactly this error.
struct ReadCase {
  std::string_view json;
  std::optional<RackItem> item;
  std::string error;
};

TEST(RackItemJson, ReadsItemsAndNamesEachFault) {
  using Id = RackEffectId;
  // Objects may hold their keys in any order along with unknown ones, and arrays are read as
  // effect, values, on. Leaving out the last gives true, so two elements are enough, while one or
  // four are refused. The effect may also be a map with a single key. A number too large for a
  // float, such as 1e300, becomes infinity and is no error. The duplicate key is reported at
  // column 29, where the second name's closing quote stands.
  const ReadCase cases[] = {
      {R"({"fx":"gate","values":[-45,2,200,-40]})", RackItem{Id::Gate, {-45, 2, 200, -40}, true}, ""},
      {R"({"values":[1],"on":false,"extra":[1,2],"fx":"amplify"})", RackItem{Id::Amplify, {1}, false}, ""},
      {R"(["gate",[-45,2]])", RackItem{Id::Gate, {-45, 2}, true}, ""},
      {R"(["gate",[-45,2],false])", RackItem{Id::Gate, {-45, 2}, false}, ""},
      {R"({"fx":{"echo":null},"values":[]})", RackItem{Id::Echo, {}, true}, ""},
      {R"({"fx":"compressor","values":[]})", RackItem{Id::Compressor, {}, true}, ""},
      {R"({"fx":"amplify","values":[1e300,-1e300,0.5]})",
       RackItem{Id::Amplify,
                {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), 0.5f},
                true},
       ""},
      {R"(["gate"])", std::nullopt, "invalid length 1, expected struct RackItem with 3 elements"},
      {R"(["gate",[],true,1])", std::nullopt, "invalid length 4, expected fewer elements in array"},
      {R"({"values":[]})", std::nullopt, "missing field `fx`"},
      {R"({"fx":"gate"})", std::nullopt, "missing field `values`"},
      {R"({"fx":"gate","values":[],"fx":"echo"})", std::nullopt,
       "duplicate field `fx` at line 1 column 29"},
      {R"({"fx":"Gate","values":[]})", std::nullopt,
       fmt::format("unknown variant `Gate`, expected {}", kAllIdentifiers)},
      {R"({"fx":" gate","values":[]})", std::nullopt,
       fmt::format("unknown variant ` gate`, expected {}", kAllIdentifiers)},
      {R"({"fx":7,"values":[]})", std::nullopt, "invalid type: integer `7`, expected string or map"},
      {R"({"fx":{},"values":[]})", std::nullopt, "invalid value: map, expected map with a single key"},
      {R"({"fx":{"echo":null,"gate":null},"values":[]})", std::nullopt,
       "invalid value: map, expected map with a single key"},
      {R"({"fx":"gate","values":[1,"2"]})", std::nullopt,
       "invalid type: string \"2\", expected f32"},
      {R"({"fx":"gate","values":[null]})", std::nullopt, "invalid type: null, expected f32"},
      {R"({"fx":"gate","values":[],"on":1})", std::nullopt,
       "invalid type: integer `1`, expected a boolean"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.json);
    const auto read = read_text(c.json);
    if (c.item) {
      ASSERT_TRUE(read.has_value()) << read.error().text();
      EXPECT_EQ(*read, *c.item);
    } else {
      ASSERT_FALSE(read.has_value());
      EXPECT_EQ(read.error().text(), c.error);
    }
  }
}

TEST(RackItemJson, AListFailsWithItsFirstBadItem) {
  // The second item holds a string where a number belongs. One bad item makes the whole list fail,
  // so the good first item is not returned by itself.
  const auto list = json::parse(R"([{"fx":"gate","values":[]},{"fx":"gate","values":["x"]}])");
  ASSERT_TRUE(list.has_value());
  EXPECT_FALSE(read_rack_items(*list).has_value());
  // Array and object forms may be mixed within one list.
  const auto good = json::parse(R"([["echo",[]],{"fx":"reverse","values":[]}])");
  ASSERT_EQ(read_rack_items(*good).value().size(), 2u);
}

TEST(RackItemJson, WrittenItemsReadBack) {
  // The values are finite, since NaN or infinity would turn into null. Widening a float to double
  // and narrowing it again is exact, so plain equality holds. The item is off because on is what a
  // lost flag would read as.
  const RackItem item{RackEffectId::Reverb, {0.9f, 0.3f, 20.0f, 1.0f, 0.35f, 1.0f}, false};
  EXPECT_EQ(read_rack_item(rack_item_to_json(item)).value(), item);
}

}  // namespace
}  // namespace sound_app::dsp
