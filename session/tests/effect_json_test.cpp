/*
 * Pins the JSON form of effect settings in both directions. The writing tests compare the compact
 * text of a serialized Effect with exact literals, so a change in key order, number format or tag
 * spelling shows up as a text difference. The reading tests pass literals through
 * Effect::deserialize and mostly compare the text written back or the error message, which lets
 * one table hold successes and failures alike. That table therefore leans on the writer, whose
 * output the golden texts fix on their own. The tests share no state, so each can run alone.
 */
#include <gtest/gtest.h>

#include "session/effect.h"
#include "session/tests/json_test_support.h"

namespace sound_app::session {
namespace {

using testing::json_text;
using testing::parse_json;

// Reduces a read to one string, so that a table row can state either outcome: `["gain", 1]` comes
// back as the full object with `"db":1.0`, and `[]` as "error: " with its message. The literal
// must be valid JSON, because parse_json fails the test on a syntax error before the effect reader
// is reached.
std::string read_effect(std::string_view literal) {
  return testing::read_outcome(literal, Effect::deserialize,
                               [](const Effect& effect) { return effect.serialize(); });
}

// The comparison is on text and not on parsed values, so the order of keys counts: the tag first,
// then the settings.
TEST(EffectJson, GoldenTexts) {
  // A whole float keeps its `.0`, which tells it apart from a count such as `voices` in the chorus
  // text below, written as plain `3`.
  EXPECT_EQ(json_text(Effect(Gain{-6.0f}).serialize()), R"({"effect":"gain","db":-6.0})");
  // 0.707f has no exact binary form. The float widened to double needs the digits
  // 0.7070000171661377, while 80.0f is exact and stays short.
  EXPECT_EQ(
      json_text(Effect(Filter{FilterKind::HighPass, 80.0f, 0.707f, false}).serialize()),
      R"({"effect":"filter","kind":"HighPass","freq_hz":80.0,"q":0.7070000171661377,"steep":false})");
  EXPECT_EQ(json_text(Effect(Gain{0.1f}).serialize()),
            R"({"effect":"gain","db":0.10000000149011612})");
  EXPECT_EQ(json_text(Effect(Gain{0.0f}).serialize()), R"({"effect":"gain","db":0.0})");
  EXPECT_EQ(
      json_text(Effect(Chorus{}).serialize()),
      R"({"effect":"chorus","rate_hz":0.800000011920929,"depth":0.5,"voices":3,"mix":0.44999998807907104})");
  EXPECT_EQ(json_text(Effect(ChannelMixer{MixerMode::Width, 1.5f}).serialize()),
            R"({"effect":"channel_mixer","mode":"Width","width":1.5})");
  // Only the kind is given here, so the other numbers show the member defaults of Filter.
  EXPECT_EQ(
      json_text(Effect(Filter{.kind = FilterKind::Notch}).serialize()),
      R"({"effect":"filter","kind":"Notch","freq_hz":100.0,"q":0.7070000171661377,"steep":false})");
  EXPECT_EQ(json_text(Effect(Invert{false}).serialize()), R"({"effect":"invert","on":false})");
  // JSON has no NaN, so the setting is written as null. Such a text does not read back: the reader
  // table expects `"db": null` to fail with `expected f32`.
  EXPECT_EQ(json_text(Effect(Gain{std::numeric_limits<float>::quiet_NaN()}).serialize()),
            R"({"effect":"gain","db":null})");
  EXPECT_EQ(json_text(Effect(GraphicEq{}).serialize()),
            R"({"effect":"graphic_eq","b31":0.0,"b63":0.0,"b125":0.0,"b250":0.0,"b500":0.0,)"
            R"("b1k":0.0,"b2k":0.0,"b4k":0.0,"b8k":0.0,"b16k":0.0})");
}

// Seventeen settings and the tag make eighteen members. Checking both ends as well as the size
// catches a key that was added, dropped or moved past an end.
TEST(EffectJson, EqualizerWritesEighteenKeysTagFirst) {
  const Json object = Effect(Equalizer{}).serialize();
  const auto& members = base::json::members_of(object);
  // An ASSERT, because the index 17 used below needs a list of this length.
  ASSERT_EQ(members.size(), 18u);
  EXPECT_EQ(members[0].first, "effect");
  EXPECT_EQ(members[1].first, "high_pass");
  EXPECT_EQ(members[17].first, "low_pass_hz");
}

// Runs two minimal literals for each tag, for example `{"effect": "gain"}` and `["gain"]`. In the
// array form the settings follow the tag by position, and those left off the end take their
// defaults.
TEST(EffectJson, TagAloneAndArrayOfTagGiveTheDefaultsOfEveryKind) {
  for (std::string_view tag : Effect::tags()) {
    // The dereference relies on kind_from_tag knowing each tag that tags() lists.
    const Effect defaults = Effect::with_defaults(*Effect::kind_from_tag(tag));
    const std::string written = json_text(defaults.serialize());
    // Doubled braces are fmt's escape for a single one, so the first format gives an object around
    // the tag.
    for (const std::string& literal :
         {fmt::format(R"({{"effect": "{}"}})", tag), fmt::format(R"(["{}"])", tag)}) {
      auto read = Effect::deserialize(parse_json(literal));
      // Stops at the first literal that fails, since the checks after it dereference the result.
      ASSERT_TRUE(read.has_value()) << literal << ": " << read.error().text();
      EXPECT_EQ(*read, defaults) << literal;
      EXPECT_EQ(json_text(read->serialize()), written) << literal;
      // What is written reads back as itself.
      EXPECT_EQ(Effect::deserialize(read->serialize()), defaults) << literal;
    }
  }
}

// The tag is settled before any setting is looked at: `{"db": "loud"}` reports the missing
// `effect`, and an unknown tag is reported ahead of a bad `db`. Keys may come in any order,
// unknown keys are passed over, and case matters, so `DB` leaves `db` at 0.0.
TEST(EffectJson, ReaderTable) {
  struct Case {
    std::string_view literal;
    std::string_view outcome;
  };
  // Float settings accept integers, 4 becoming 4.0, but counts refuse `3.0` and `3e0`, and
  // integers must fit 32 unsigned bits: 4294967295 passes, 4294967296 fails. Range is not part of
  // reading, so 100 phaser stages are accepted. A choice is a string, or an object with a single
  // key whose value is null or `{}`. Length errors for arrays leave out the tag: `["gain", 1, 2]`
  // has length 2.
  const Case cases[] = {
      {R"({"effect": "compressor"})",
       R"({"effect":"compressor","threshold_db":-20.0,"ratio":3.0,"attack_ms":10.0,"release_ms":150.0,"knee_db":6.0,"makeup_db":0.0})"},
      {R"(["compressor", -10, 2])",
       R"({"effect":"compressor","threshold_db":-10.0,"ratio":2.0,"attack_ms":10.0,"release_ms":150.0,"knee_db":6.0,"makeup_db":0.0})"},
      {R"({"ratio": 2, "effect": "compressor", "threshold_db": -10})",
       R"({"effect":"compressor","threshold_db":-10.0,"ratio":2.0,"attack_ms":10.0,"release_ms":150.0,"knee_db":6.0,"makeup_db":0.0})"},
      {R"({"effect": "invert"})", R"({"effect":"invert","on":true})"},
      {R"({"effect": "invert", "on": false})", R"({"effect":"invert","on":false})"},
      {R"({"effect": "invert", "on": 0})", "error: invalid type: integer `0`, expected a boolean"},
      {R"({"effect": "filter", "kind": {"Notch": null}})",
       R"({"effect":"filter","kind":"Notch","freq_hz":100.0,"q":0.7070000171661377,"steep":false})"},
      {R"({"effect": "filter", "kind": {"Notch": {}}})",
       R"({"effect":"filter","kind":"Notch","freq_hz":100.0,"q":0.7070000171661377,"steep":false})"},
      {R"({"effect": "filter", "kind": "notch"})",
       "error: unknown variant `notch`, expected one of `LowPass`, `HighPass`, `BandPass`, "
       "`Notch`"},
      {R"({"effect": "filter", "kind": "low_pass"})",
       "error: unknown variant `low_pass`, expected one of `LowPass`, `HighPass`, `BandPass`, "
       "`Notch`"},
      {R"({"effect": "filter", "kind": 3})",
       "error: invalid type: integer `3`, expected string or map"},
      {R"({"effect": "filter", "kind": {}})",
       "error: invalid value: map, expected map with a single key"},
      {R"({"effect": "filter", "kind": {"Notch": null, "LowPass": null}})",
       "error: invalid value: map, expected map with a single key"},
      {R"({"effect": "filter", "kind": {"Notch": 1}})",
       "error: invalid type: integer `1`, expected unit"},
      {R"({"effect": "channel_mixer", "mode": "Swap"})",
       R"({"effect":"channel_mixer","mode":"Swap","width":1.0})"},
      {R"({"effect": "equalizer", "low_pass": true})",
       R"({"effect":"equalizer","high_pass":false,"high_pass_hz":80.0,"low_shelf_hz":120.0,"low_shelf_db":0.0,)"
       R"("band1_hz":300.0,"band1_db":0.0,"band1_q":1.0,"band2_hz":1500.0,"band2_db":0.0,"band2_q":1.0,)"
       R"("band3_hz":5000.0,"band3_db":0.0,"band3_q":1.0,"high_shelf_hz":8000.0,"high_shelf_db":0.0,)"
       R"("low_pass":true,"low_pass_hz":16000.0})"},
      {R"({"db": 4, "effect": "gain"})", R"({"effect":"gain","db":4.0})"},
      {R"({"effect": "gain", "DB": 4})", R"({"effect":"gain","db":0.0})"},
      {R"({"effect": "gain", "ratio": "any", "on": null})", R"({"effect":"gain","db":0.0})"},
      {R"({"effect": "Gain"})",
       "error: unknown variant `Gain`, expected one of `gain`, `invert`, `remove_dc`, `equalizer`, "
       "`graphic_eq`, `filter`, `compressor`, `limiter`, `gate`, `de_esser`, `leveler`, "
       "`hum_removal`, "
       "`reverb`, `echo`, `chorus`, `flanger`, `phaser`, `distortion`, `channel_mixer`, "
       "`pitch_shift`"},
      {R"({"Effect": "gain"})", "error: missing field `effect`"},
      {R"({})", "error: missing field `effect`"},
      {R"({"effect": 3})", "error: invalid type: integer `3`, expected variant identifier"},
      {R"({"effect": null})", "error: invalid type: null, expected variant identifier"},
      {R"({"effect": "wah", "db": "loud"})",
       "error: unknown variant `wah`, expected one of `gain`, `invert`, `remove_dc`, `equalizer`, "
       "`graphic_eq`, `filter`, `compressor`, `limiter`, `gate`, `de_esser`, `leveler`, "
       "`hum_removal`, "
       "`reverb`, `echo`, `chorus`, `flanger`, `phaser`, `distortion`, `channel_mixer`, "
       "`pitch_shift`"},
      {R"({"db": "loud"})", "error: missing field `effect`"},
      {R"({"db": "loud", "effect": "gain"})", "error: invalid type: string \"loud\", expected f32"},
      {R"(["gain", 1])", R"({"effect":"gain","db":1.0})"},
      {R"(["gain", 1, 2])", "error: invalid length 2, expected 1 element in sequence"},
      {R"(["compressor", 1, 2, 3, 4, 5, 6, 7])",
       "error: invalid length 7, expected 6 elements in sequence"},
      {R"([])", "error: missing field `effect`"},
      {R"([5])", "error: invalid type: integer `5`, expected variant identifier"},
      {R"(["invert", 1])", "error: invalid type: integer `1`, expected a boolean"},
      {R"("gain")", "error: invalid type: string \"gain\", expected internally tagged enum Effect"},
      {R"(null)", "error: invalid type: null, expected internally tagged enum Effect"},
      {R"(true)", "error: invalid type: boolean `true`, expected internally tagged enum Effect"},
      {R"({"effect": "hum_removal", "harmonics": 4294967295})",
       R"({"effect":"hum_removal","mains_hz":50.0,"harmonics":4294967295,"q":30.0})"},
      {R"({"effect": "hum_removal", "harmonics": 4294967296})",
       "error: invalid value: integer `4294967296`, expected u32"},
      {R"({"effect": "hum_removal", "harmonics": -1})",
       "error: invalid value: integer `-1`, expected u32"},
      {R"({"effect": "hum_removal", "harmonics": 3.0})",
       "error: invalid type: floating point `3`, expected u32"},
      {R"({"effect": "hum_removal", "harmonics": 3e0})",
       "error: invalid type: floating point `3`, expected u32"},
      {R"({"effect": "chorus", "voices": 0})",
       R"({"effect":"chorus","rate_hz":0.800000011920929,"depth":0.5,"voices":0,"mix":0.44999998807907104})"},
      {R"({"effect": "phaser", "stages": 100})",
       R"({"effect":"phaser","rate_hz":0.5,"stages":100,"feedback":0.5,"mix":0.5})"},
      {R"({"effect": "gain", "db": 18446744073709551615})",
       R"({"effect":"gain","db":1.8446744073709552e+19})"},
      {R"({"effect": "gain", "db": null})", "error: invalid type: null, expected f32"},
      {R"({"effect": "gain", "db": true})", "error: invalid type: boolean `true`, expected f32"},
      {R"({"effect": "gain", "db": "3"})", "error: invalid type: string \"3\", expected f32"},
      {R"({"effect": "gain", "db": 1e39})", R"({"effect":"gain","db":null})"},
  };
  // EXPECT keeps going after a mismatch, so one run reports each failing row by its literal.
  for (const Case& c : cases) EXPECT_EQ(read_effect(c.literal), c.outcome) << c.literal;
}

// -1e39 lies beyond the largest float, about 3.4e38, and becomes negative infinity instead of an
// error. A successful read therefore does not show that settings are usable; settings_in_range is
// a separate step.
TEST(EffectJson, InfiniteFromTheReaderFailsTheRangeCheck) {
  auto read = Effect::deserialize(parse_json(R"({"effect": "gain", "db": -1e39})"));
  ASSERT_TRUE(read.has_value());
  // Looks at the stored float, because JSON text has no way to show an infinity or its sign.
  EXPECT_EQ(read->get_if<Gain>()->db, -std::numeric_limits<float>::infinity());
  EXPECT_FALSE(read->settings_in_range());
}

}  // namespace
}  // namespace sound_app::session
