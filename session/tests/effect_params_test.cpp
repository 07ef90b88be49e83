/*
 * Checks the view of effect settings as numbered floats, where a kind and an index name one
 * parameter. The tests first pin tags, parameter counts, index order, ranges and defaults, then
 * how param and set_param convert between floats and the typed fields. Loops over the kinds
 * compare the parameter table with effects built by with_defaults, so the table and the structs
 * cannot drift apart unnoticed. Out-of-range values can still be stored by building an effect from
 * a struct, and the last test covers how those are detected.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "session/effect.h"

namespace sound_app::session {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Relies on the enumerators running from 0 without gaps, in the order of the tag table below.
EffectKind kind_at(std::size_t k) { return static_cast<EffectKind>(k); }

// A row's position is the value of its kind, so reordering the kinds fails here even when the tags
// stay the same.
TEST(EffectParams, KindsHaveTheirTagsAndParameterCounts) {
  // The array is sized by kEffectKindCount: a kind added without a row leaves an empty tag and a
  // count of 0, which the loop then reports, and a surplus row does not compile.
  const std::array<std::pair<std::string_view, int>, kEffectKindCount> expected{{
      {"gain", 1},        {"invert", 1},     {"remove_dc", 1},     {"equalizer", 17},
      {"graphic_eq", 10}, {"filter", 4},     {"compressor", 6},    {"limiter", 3},
      {"gate", 4},        {"de_esser", 3},   {"leveler", 3},       {"hum_removal", 3},
      {"reverb", 6},      {"echo", 4},       {"chorus", 4},        {"flanger", 4},
      {"phaser", 4},      {"distortion", 3}, {"channel_mixer", 2}, {"pitch_shift", 2},
  }};
  int total = 0;
  for (std::size_t k = 0; k < kEffectKindCount; ++k) {
    EXPECT_EQ(Effect::tag_of(kind_at(k)), expected[k].first);
    EXPECT_EQ(Effect::kind_from_tag(expected[k].first), kind_at(k));
    EXPECT_EQ(Effect::param_count(kind_at(k)), expected[k].second);
    EXPECT_EQ(Effect::with_defaults(kind_at(k)).kind(), kind_at(k));
    total += Effect::param_count(kind_at(k));
  }
  // The five rows of the table add up to 20 + 23 + 13 + 18 + 11 = 85.
  EXPECT_EQ(total, 85);
  EXPECT_EQ(Effect::kind_from_tag("Gain"), std::nullopt);
}

TEST(EffectParams, NumbersFollowDeclarationOrder) {
  EXPECT_EQ(Effect::params(EffectKind::Equalizer)[0].key, "high_pass");
  EXPECT_EQ(Effect::params(EffectKind::Equalizer)[16].key, "low_pass_hz");
  EXPECT_EQ(Effect::params(EffectKind::Filter)[0].key, "kind");
  EXPECT_EQ(Effect::params(EffectKind::Filter)[3].key, "steep");
  EXPECT_EQ(Effect::param_index(EffectKind::Compressor, "makeup_db"), 5u);
  // A key is looked up within its kind only: `db` belongs to gain, so the compressor has no index
  // for it.
  EXPECT_EQ(Effect::param_index(EffectKind::Compressor, "db"), std::nullopt);
  const auto bands = Effect::params(EffectKind::GraphicEq);
  const std::array<std::string_view, 10> band_keys{"b31", "b63", "b125", "b250", "b500",
                                                   "b1k", "b2k", "b4k",  "b8k",  "b16k"};
  for (std::size_t i = 0; i < band_keys.size(); ++i) EXPECT_EQ(bands[i].key, band_keys[i]);
}

// An index equal to the parameter count is already out of bounds and gives no range: gain has one
// parameter, so index 1 yields nullopt.
TEST(EffectParams, RangesPerKindAndNumber) {
  struct Case {
    EffectKind kind;
    std::size_t index;
    std::optional<ParamRange> range;
  };
  // Switches report 0 to 1 and choices report 0 to the number of their last variant, so the four
  // filter kinds give 0 to 3.
  const Case cases[] = {
      {EffectKind::Gain, 0, ParamRange{-96.0f, 24.0f}},
      {EffectKind::Gain, 1, std::nullopt},
      {EffectKind::Invert, 0, ParamRange{0.0f, 1.0f}},
      {EffectKind::Equalizer, 16, ParamRange{200.0f, 24000.0f}},
      {EffectKind::Equalizer, 17, std::nullopt},
      {EffectKind::Filter, 0, ParamRange{0.0f, 3.0f}},
      {EffectKind::Compressor, 2, ParamRange{0.1f, 500.0f}},
      {EffectKind::HumRemoval, 1, ParamRange{1.0f, 20.0f}},
      {EffectKind::Flanger, 2, ParamRange{-0.95f, 0.95f}},
      {EffectKind::Phaser, 1, ParamRange{2.0f, 12.0f}},
      {EffectKind::ChannelMixer, 0, ParamRange{0.0f, 4.0f}},
      {EffectKind::ChannelMixer, 1, ParamRange{0.0f, 2.0f}},
      {EffectKind::PitchShift, 0, ParamRange{-24.0f, 24.0f}},
      {EffectKind::PitchShift, 1, ParamRange{-100.0f, 100.0f}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Effect::param_range(c.kind, c.index), c.range)
        << Effect::tag_of(c.kind) << " " << c.index;
  }
}

TEST(EffectParams, DefaultsOfEveryKindLieInsideTheirRanges) {
  for (std::size_t k = 0; k < kEffectKindCount; ++k) {
    const Effect effect = Effect::with_defaults(kind_at(k));
    EXPECT_TRUE(effect.settings_in_range()) << effect.tag();
    // Repeats the check by index, so that a failure names the parameter, and switches and choices
    // are compared as numbers too.
    for (std::size_t i = 0; i < Effect::param_count(effect.kind()); ++i) {
      const auto range = *Effect::param_range(effect.kind(), i);
      const float value = *effect.param(i);
      EXPECT_GE(value, range.min) << effect.tag() << " " << i;
      EXPECT_LE(value, range.max) << effect.tag() << " " << i;
    }
  }
}

TEST(EffectParams, DefaultsInTheTable) {
  const std::tuple<EffectKind, std::size_t, float> cases[] = {
      {EffectKind::Invert, 0, 1.0f},         {EffectKind::Filter, 0, 1.0f},
      {EffectKind::Filter, 2, 0.707f},       {EffectKind::HumRemoval, 1, 6.0f},
      {EffectKind::Equalizer, 16, 16000.0f}, {EffectKind::Reverb, 4, 0.25f},
      {EffectKind::ChannelMixer, 0, 0.0f},   {EffectKind::Gate, 3, -40.0f},
  };
  for (const auto& [kind, index, value] : cases) {
    EXPECT_EQ(Effect::params(kind)[index].default_value, value) << Effect::tag_of(kind) << index;
  }
  for (std::size_t k = 0; k < kEffectKindCount; ++k) {
    const Effect effect = Effect::with_defaults(kind_at(k));
    for (std::size_t i = 0; i < Effect::param_count(effect.kind()); ++i) {
      // Compares a float with an optional, so a parameter that cannot be read fails as well as one
      // that differs.
      EXPECT_EQ(Effect::params(effect.kind())[i].default_value, effect.param(i));
    }
  }
}

TEST(EffectParams, ParamReadsSwitchesCountsAndChoicesAsNumbers) {
  Equalizer eq;
  eq.low_pass = true;
  EXPECT_EQ(Effect(eq).param(15), 1.0f);
  EXPECT_EQ(Effect(eq).param(0), 0.0f);
  EXPECT_EQ(Effect(eq).param(17), std::nullopt);
  EXPECT_EQ(Effect(Filter{.kind = FilterKind::Notch}).param(0), 3.0f);
  // 4294967295 has no exact float and rounds to 4294967296. Counts above 2^24 may lose precision
  // when read this way.
  EXPECT_EQ(Effect(HumRemoval{.harmonics = 4294967295u}).param(1), 4294967296.0f);
  EXPECT_TRUE(std::isnan(*Effect(Gain{.db = kNaN}).param(0)));  // unclamped, as stored
}

// The result tells whether the index exists, not whether anything changed: NaN at index 0 returns
// true and leaves the threshold at -20, while index 6 is one past the compressor's last parameter.
TEST(EffectParams, SetParamClampsRoundsAndPassesOverNaN) {
  Effect compressor = Compressor{};
  EXPECT_FALSE(compressor.set_param(6, 1.0f));
  EXPECT_TRUE(compressor.set_param(0, kNaN));
  EXPECT_EQ(compressor.get_if<Compressor>()->threshold_db, -20.0f);
  EXPECT_TRUE(compressor.set_param(1, 80.0f));
  EXPECT_EQ(compressor.get_if<Compressor>()->ratio, 50.0f);
  EXPECT_TRUE(compressor.set_param(1, -kInf));
  EXPECT_EQ(compressor.get_if<Compressor>()->ratio, 1.0f);

  Effect filter = Filter{};
  // 2.5 rounds up to 3, which is Notch, and -7 is clamped to 0, which is LowPass.
  filter.set_param(0, 2.5f);
  EXPECT_EQ(filter.get_if<Filter>()->kind, FilterKind::Notch);
  filter.set_param(0, -7.0f);
  EXPECT_EQ(filter.get_if<Filter>()->kind, FilterKind::LowPass);
  // LowPass is not the default kind, so this shows that NaN keeps the present choice and does not
  // reset it.
  filter.set_param(0, kNaN);
  EXPECT_EQ(filter.get_if<Filter>()->kind, FilterKind::LowPass);

  Effect hum = HumRemoval{};
  // Halves round away from zero here; rounding to even would give 2.
  hum.set_param(1, 2.5f);
  EXPECT_EQ(hum.get_if<HumRemoval>()->harmonics, 3u);
  hum.set_param(1, 1e9f);
  EXPECT_EQ(hum.get_if<HumRemoval>()->harmonics, 20u);

  Effect invert = Invert{};
  // The rows run in order on one effect. The switch is on from 0.5 upwards, and NaN follows a row
  // that turned it off, so it must still be off.
  const std::pair<float, bool> switches[] = {{0.5f, true}, {0.49f, false}, {kNaN, false},
                                             {kInf, true}, {-kInf, false}, {7.0f, true}};
  for (const auto& [value, on] : switches) {
    invert.set_param(0, value);
    EXPECT_EQ(invert.get_if<Invert>()->on, on) << value;
  }
}

// Limits are inclusive, so -96 passes and -96.5 fails, and NaN counts as out of range. Harmonics
// of 0 and 21 lie just outside 1 to 20.
TEST(EffectParams, RangeCheckTestsFloatsAndCountsOnly) {
  EXPECT_TRUE(Effect(Gain{.db = -96.0f}).settings_in_range());
  EXPECT_FALSE(Effect(Gain{.db = -96.5f}).settings_in_range());
  EXPECT_FALSE(Effect(Gain{.db = kNaN}).settings_in_range());
  EXPECT_FALSE(Effect(HumRemoval{.harmonics = 0}).settings_in_range());
  EXPECT_FALSE(Effect(HumRemoval{.harmonics = 21}).settings_in_range());
  EXPECT_FALSE(Effect(Chorus{.voices = 7}).settings_in_range());
  EXPECT_FALSE(Effect(Phaser{.stages = 1}).settings_in_range());
  EXPECT_TRUE(Effect(Echo{.ping_pong = true}).settings_in_range());
}

}  // namespace
}  // namespace sound_app::session
