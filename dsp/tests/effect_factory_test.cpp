/*
 * Checks effect settings from table to running processor. The first test compares every kind's
 * parameter ranges and defaults with a table written out by hand, and the later ones feed
 * out-of-range and non-finite values through sanitized_effect and set_param. The same limits have
 * to hold on both paths, whether a value arrives with the whole effect before a processor is built
 * or by index while it exists. Results are read back through param, a rendered signal, or the
 * filter bank's coefficients and section count.
 */
#include "dsp/effects/effect_factory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "dsp/effects/delay_processors.h"
#include "dsp/effects/dynamics_processors.h"
#include "dsp/effects/filter_bank_processor.h"
#include "dsp/tests/effect_test_support.h"

namespace sound_app::dsp {
namespace {

using session::Effect;
using session::EffectKind;
using session::ParamType;

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The processors' parameter table: every parameter's range and the default a
// non-finite value falls back to (none for switches, choices and whole numbers).
struct Param {
  // Both bounds are themselves allowed values, and the test compares them exactly.
  float min, max;
  std::optional<float> fallback;
};
struct KindTable {
  EffectKind kind;
  std::vector<Param> params;
};

// A parameter's position in a row is the index that param, param_range and set_param take, so the
// order within a row matters. The order of the rows does not, because each one names its kind.
const std::vector<KindTable>& expected_table() {
  static const std::vector<KindTable> table = [] {
    const Param flag{0, 1, std::nullopt};
    const Param band{-24, 24, 0};
    return std::vector<KindTable>{
        {EffectKind::Gain, {{-96, 24, 0}}},
        {EffectKind::Invert, {flag}},
        {EffectKind::RemoveDc, {{1, 40, 5}}},
        {EffectKind::Equalizer,
         {flag, {10, 2000, 80}, {20, 2000, 120}, band, {20, 20000, 300}, band, {0.1F, 30, 1},
          {20, 20000, 1500}, band, {0.1F, 30, 1}, {20, 20000, 5000}, band, {0.1F, 30, 1},
          {500, 20000, 8000}, band, flag, {200, 24000, 16000}}},
        {EffectKind::GraphicEq, std::vector<Param>(10, band)},
        {EffectKind::Filter, {{0, 3, std::nullopt}, {10, 24000, 100}, {0.1F, 30, 0.707F}, flag}},
        {EffectKind::Compressor,
         {{-80, 0, -20}, {1, 50, 3}, {0.1F, 500, 10}, {1, 5000, 150}, {0, 24, 6}, band}},
        {EffectKind::Limiter, {{-24, 0, -1}, band, {1, 2000, 100}}},
        {EffectKind::Gate, {{-96, 0, -45}, {0.1F, 500, 2}, {1, 5000, 200}, {-96, 0, -40}}},
        {EffectKind::DeEsser, {{2000, 16000, 6000}, {-60, 0, -30}, {0, 24, 10}}},
        {EffectKind::Leveler, {{-40, 0, -20}, {0, 24, 12}, {50, 5000, 800}}},
        {EffectKind::HumRemoval, {{50, 60, 50}, {1, 20, std::nullopt}, {1, 200, 30}}},
        {EffectKind::Reverb,
         {{0, 1, 0.6F}, {0, 1, 0.4F}, {0, 200, 20}, {0, 1, 1}, {0, 1, 0.25F}, {0, 1, 1}}},
        {EffectKind::Echo, {{1, 2000, 350}, {0, 0.95F, 0.4F}, {0, 1, 0.35F}, flag}},
        {EffectKind::Chorus, {{0.01F, 10, 0.8F}, {0, 1, 0.5F}, {1, 6, std::nullopt}, {0, 1, 0.45F}}},
        {EffectKind::Flanger, {{0.01F, 10, 0.3F}, {0, 1, 0.7F}, {-0.95F, 0.95F, 0.5F}, {0, 1, 0.5F}}},
        {EffectKind::Phaser, {{0.01F, 10, 0.5F}, {2, 12, std::nullopt}, {0, 0.95F, 0.5F}, {0, 1, 0.5F}}},
        {EffectKind::Distortion, {{0, 40, 12}, {200, 20000, 5000}, {0, 1, 1}}},
        {EffectKind::ChannelMixer, {{0, 4, std::nullopt}, {0, 2, 1}}},
        {EffectKind::PitchShift, {{-24, 24, 0}, {-100, 100, 0}}},
    };
  }();
  return table;
}

TEST(EffectParameterTable, MatchesEveryRangeAndDefault) {
  // A new effect kind fails here until it gets a row above.
  ASSERT_EQ(expected_table().size(), session::kEffectKindCount);
  for (const KindTable& kind : expected_table()) {
    const auto tag = Effect::tag_of(kind.kind);
    ASSERT_EQ(Effect::param_count(kind.kind), kind.params.size()) << tag;
    const Effect defaults = Effect::with_defaults(kind.kind);
    for (std::size_t i = 0; i < kind.params.size(); ++i) {
      const auto range = Effect::param_range(kind.kind, i);
      ASSERT_TRUE(range.has_value()) << tag << " " << i;
      EXPECT_EQ(range->min, kind.params[i].min) << tag << " " << i;
      EXPECT_EQ(range->max, kind.params[i].max) << tag << " " << i;
      // This asks whether a fallback exists, not whether it is nonzero, so a default of 0 such as
      // a band's is still checked.
      if (kind.params[i].fallback) {
        EXPECT_EQ(*defaults.param(i), *kind.params[i].fallback) << tag << " " << i;
        // A non-finite value builds the default.
        Effect hostile = defaults;
        // Writing the fields directly gets past set_param's clamp, so the NaN really reaches
        // sanitized_effect.
        testing::set_every_float(hostile, kNan);
        EXPECT_EQ(*sanitized_effect(hostile).param(i), *kind.params[i].fallback) << tag << " " << i;
      }
    }
    // The first index past the end has to give an empty optional for both the range and the value.
    EXPECT_FALSE(Effect::param_range(kind.kind, kind.params.size()).has_value()) << tag;
    EXPECT_FALSE(defaults.param(kind.params.size()).has_value()) << tag;
  }
}

// Finite values go to the nearest bound, while non-finite ones go to the default. A gain of -200
// dB therefore becomes -96, but minus infinity becomes 0 and not the minimum.
TEST(EffectFactory, SanitisesOutOfRangeAndNonFiniteSettings) {
  struct Case {
    Effect effect;
    std::size_t index;
    float expected;
  };
  session::Compressor nan_ratio;
  nan_ratio.ratio = kNan;
  session::Compressor high_ratio;
  high_ratio.ratio = 80.0F;
  session::Gain infinite_gain;
  infinite_gain.db = -kInf;
  session::Gain low_gain;
  low_gain.db = -200.0F;
  session::HumRemoval many;
  // This count is above the largest signed 32-bit integer, so a conversion to int before the clamp
  // could turn it negative and give 1 instead of 20.
  many.harmonics = 4000000000U;
  session::HumRemoval none;
  none.harmonics = 0;
  session::Chorus voices;
  // Five voices lie within 1 to 6 and must come through unchanged, which shows that whole numbers
  // are not simply reset.
  voices.voices = 5;
  session::PitchShift pitch;
  pitch.semitones = 30.0F;
  pitch.cents = -150.0F;
  const std::vector<Case> cases = {
      {nan_ratio, 1, 3.0F},      {high_ratio, 1, 50.0F}, {infinite_gain, 0, 0.0F},
      {low_gain, 0, -96.0F},     {many, 1, 20.0F},       {none, 1, 1.0F},
      {voices, 2, 5.0F},         {pitch, 0, 24.0F},      {pitch, 1, -100.0F},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(*sanitized_effect(c.effect).param(c.index), c.expected)
        << c.effect.tag() << " " << c.index;
  }
}

// A rate of 0 and channel counts of 0 and 12 must still yield a processor for every kind. The
// echo's line count then shows which channel count the factory settled on: 12 is cut to 8, 0 is
// raised to 1, and 3 stays.
TEST(EffectFactory, BuildsEveryKindAndClampsRateAndChannels) {
  for (const EffectKind kind : testing::all_kinds()) {
    for (const std::uint32_t rate : {0U, 48000U}) {
      for (const std::size_t channels : {0U, 2U, 12U}) {
        EXPECT_NE(build_effect_processor(Effect::with_defaults(kind), rate, channels), nullptr);
      }
    }
  }
  const auto echo = [](std::size_t channels) {
    auto processor = build_effect_processor(Effect::with_defaults(EffectKind::Echo), 48000, channels);
    // The cast to a reference throws if the factory returns some other processor, so a wrong type
    // fails the test.
    return dynamic_cast<EchoProcessor&>(*processor).line_count();
  };
  EXPECT_EQ(echo(12), 8U);
  EXPECT_EQ(echo(0), 1U);
  EXPECT_EQ(echo(3), 3U);
}

TEST(EffectSetParam, FollowsTheClampContract) {
  auto compressor = build_effect_processor(Effect::with_defaults(EffectKind::Compressor), 48000, 1);
  // The compressor has six parameters, 0 to 5, so 6 is the first index refused. A NaN at a valid
  // index still returns true, although the value is not taken.
  EXPECT_FALSE(compressor->set_param(6, 1.0F));
  EXPECT_TRUE(compressor->set_param(0, kNan));

  // Threshold unchanged by NaN: a steady -8 dB peak against -20 dB, ratio 3, knee 6
  // settles at the gain of the defaults.
  ChannelList samples = {std::vector<float>(48000, std::pow(10.0F, -8.0F / 20.0F))};
  testing::run_whole(*compressor, samples);
  const float settled = testing::to_db(samples[0].back() / std::pow(10.0F, -8.0F / 20.0F));
  // The input is 12 dB over the threshold, well past the knee, and a ratio of 3 keeps a third of
  // that excess. The gain is (1/3 - 1) x 12 = -8 dB, read from the last sample after one second of
  // settling.
  EXPECT_NEAR(settled, (1.0F / 3.0F - 1.0F) * 12.0F, 0.05F);

  auto filter = std::make_unique<FilterBankProcessor>(
      sanitized_effect(Effect(session::Filter{})), 48000.0F);
  // A choice accepts fractions and values outside its range: 2.5 must select the notch and -7 the
  // low-pass. The expected coefficients come from a fresh design with the same defaults and rate,
  // so they are compared exactly.
  ASSERT_TRUE(filter->set_param(0, 2.5F));
  const auto notch = design_filter_sections(Effect(session::Filter{.kind = session::FilterKind::Notch}), 48000);
  EXPECT_EQ(filter->sections()[0].coefficients.b0, notch.sections[0].b0);
  EXPECT_EQ(filter->sections()[0].coefficients.b1, notch.sections[0].b1);
  ASSERT_TRUE(filter->set_param(0, -7.0F));
  const auto low = design_filter_sections(Effect(session::Filter{.kind = session::FilterKind::LowPass}), 48000);
  EXPECT_EQ(filter->sections()[0].coefficients.b0, low.sections[0].b0);
  // The section count shows the state of the switch: two when on, one when off. Infinity and 0.5
  // turn it on, 0.49 turns it off. It is on just before the NaN, so dropping to one section proves
  // that NaN switches it off and does not leave it alone.
  ASSERT_TRUE(filter->set_param(3, kInf));
  EXPECT_EQ(filter->active_sections(), 2U);
  ASSERT_TRUE(filter->set_param(3, kNan));
  EXPECT_EQ(filter->active_sections(), 1U);
  ASSERT_TRUE(filter->set_param(3, 0.5F));
  EXPECT_EQ(filter->active_sections(), 2U);
  ASSERT_TRUE(filter->set_param(3, 0.49F));
  EXPECT_EQ(filter->active_sections(), 1U);
  EXPECT_FALSE(filter->set_param(4, 1.0F));
}

TEST(EffectParam, ReadsByIndex) {
  session::Equalizer equalizer;
  equalizer.low_pass = true;
  const Effect effect(equalizer);
  // Switches read as 1 or 0 through the same float interface as the other parameters.
  EXPECT_EQ(effect.param(15), 1.0F);
  EXPECT_EQ(effect.param(0), 0.0F);
  EXPECT_EQ(effect.param(16), 16000.0F);
  EXPECT_FALSE(effect.param(17).has_value());
}

}  // namespace
}  // namespace sound_app::dsp
