/*
 * Checks the conversions between flat rack value lists and typed session effects or offline
 * operations, in both directions. The first tests turn one value list into an effect and one
 * effect back into a rack item, and the round-trip test joins the two over a shared set of sample
 * records. The last two tests convert whole racks into steps and steps into racks, where
 * switched-off items and silence shortening drop out. Comparisons are exact, so the sample values
 * have to survive clamping and rounding unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dsp/rack/rack_conversions.h"
#include "dsp/rack/rack_params.h"

namespace sound_app::dsp {
namespace {

using Id = RackEffectId;
using Op = OfflineOp;
namespace s = session;

// Lists the parameters in the effect's own index order, so callers find a position by key and do
// not assume the rack's order. The dereference relies on the index staying below the count for the
// same kind.
std::vector<float> values(const s::Effect& effect) {
  std::vector<float> out;
  for (std::size_t i = 0; i < s::Effect::param_count(effect.kind()); ++i) {
    out.push_back(*effect.param(i));
  }
  return out;
}

TEST(RackToEffect, StartsFromTheStartingRecords) {
  // The first rack value for hum is a choice, not a frequency: 1 gives 60 Hz, and 0.4 rounds to 0,
  // which gives 50 Hz. The second call leaves out the other two values, so 6 and 30 come from the
  // starting record.
  EXPECT_EQ(effect_from_rack_values(Id::Hum, std::vector<float>{1, 6, 30}),
            s::Effect(s::HumRemoval{60.0f, 6, 30.0f}));
  EXPECT_EQ(effect_from_rack_values(Id::Hum, std::vector<float>{0.4f}),
            s::Effect(s::HumRemoval{50.0f, 6, 30.0f}));
  // Missing values come from the session record, not from the rack defaults: the threshold here is
  // -20 dB, while the rack's own default for it is -18.
  EXPECT_EQ(effect_from_rack_values(Id::Compressor, {}), s::Effect(s::Compressor{}));
  EXPECT_EQ(s::Compressor{}.threshold_db, -20.0f);
  // The same split shows in the resonance: the starting record holds 0.707, the rack default is
  // 0.71.
  EXPECT_EQ(effect_from_rack_values(Id::Filter, {}),
            s::Effect(s::Filter{s::FilterKind::HighPass, 100.0f, 0.707f, false}));
  // Invert has no rack parameters, so the 0 is ignored and the effect stays enabled.
  EXPECT_EQ(effect_from_rack_values(Id::Invert, std::vector<float>{0}), s::Effect(s::Invert{true}));
}

TEST(RackToEffect, AppliesTheValueRuleAndTheFieldTypes) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // 9 is clamped to 5, NaN falls back to 0.5, 2.5 rounds up to the whole number 3, 0.2 passes
  // through, and the fifth value is dropped because there is no parameter for it.
  EXPECT_EQ(effect_from_rack_values(Id::Chorus, std::vector<float>{9, nan, 2.5f, 0.2f, 77}),
            s::Effect(s::Chorus{5.0f, 0.5f, 3, 0.2f}));
  // Choices and switches round as well: 3.4 becomes 3, which selects Notch, and 0.5 rounds up to
  // on.
  EXPECT_EQ(effect_from_rack_values(Id::Filter, std::vector<float>{3.4f, 1000, 2, 0.5f}),
            s::Effect(s::Filter{s::FilterKind::Notch, 1000.0f, 2.0f, true}));
  EXPECT_EQ(effect_from_rack_values(Id::ChannelMixer, std::vector<float>{1.6f, 1.5f}),
            s::Effect(s::ChannelMixer{s::MixerMode::LeftOnly, 1.5f}));
  // 7.5 rounds up to 8, and the two values not given keep the starting 0.5.
  EXPECT_EQ(effect_from_rack_values(Id::Phaser, std::vector<float>{0.5f, 7.5f}),
            s::Effect(s::Phaser{0.5f, 8, 0.5f, 0.5f}));
}

TEST(EffectToRack, MainsAndEmptyLists) {
  // The way back turns the frequency into the choice index again: 60 Hz is written as 1 and 50 Hz
  // as 0.
  EXPECT_EQ(effect_param_values(s::Effect(s::HumRemoval{60.0f, 6, 30.0f})),
            (RackItem{Id::Hum, {1, 6, 30}, true}));
  EXPECT_EQ(effect_param_values(s::Effect(s::HumRemoval{50.0f, 3, 30.0f})),
            (RackItem{Id::Hum, {0, 3, 30}, true}));
  // Kinds without rack parameters give an empty list, even though the Invert record itself has a
  // field.
  EXPECT_EQ(effect_param_values(s::Effect(s::Invert{})), (RackItem{Id::Invert, {}, true}));
  EXPECT_EQ(effect_param_values(s::Effect(s::RemoveDc{})), (RackItem{Id::RemoveDc, {}, true}));
  // The rack range is narrower than the record's value here, so -90 dB is clamped to -40 and would
  // not survive a round trip.
  EXPECT_EQ(effect_param_values(s::Effect(s::Gain{-90.0f})), (RackItem{Id::Amplify, {-40}, true}));
  EXPECT_EQ(effect_param_values(s::Effect(s::PitchShift{3.0f, 10.0f})),
            (RackItem{Id::Pitch, {3, 10}, true}));
}

// A record of every kind with a rack table, its values inside the rack ranges.
std::vector<s::Effect> records_inside_the_rack_ranges() {
  // The round-trip test takes the first value of each converted list, which is undefined for an
  // empty one, so a kind without rack parameters, such as Invert or RemoveDc, cannot be listed
  // here.
  return {
      s::Effect(s::Gain{-7.5f}),
      s::Effect(s::Equalizer{true, 120, 90, 3, 400, -4, 2, 1800, 1, 0.5f, 6000, 2, 3, 9000, -1, true, 12000}),
      s::Effect(s::GraphicEq{1, 2, 3, 4, 5, -5, -4, -3, -2, -1}),
      s::Effect(s::Filter{s::FilterKind::BandPass, 800, 4, true}),
      s::Effect(s::Compressor{-30, 4, 5, 300, 3, 2}),
      s::Effect(s::Limiter{-3, 6, 50}),
      s::Effect(s::Gate{-50, 5, 300, -30}),
      s::Effect(s::DeEsser{7000, -20, 6}),
      s::Effect(s::Leveler{-18, 10, 1000}),
      s::Effect(s::HumRemoval{60, 4, 40}),
      s::Effect(s::HumRemoval{50, 2, 10}),
      s::Effect(s::Reverb{0.5f, 0.2f, 30, 0.8f, 0.3f, 0.9f}),
      s::Effect(s::Echo{500, 0.3f, 0.4f, true}),
      s::Effect(s::Chorus{1.2f, 0.4f, 4, 0.5f}),
      s::Effect(s::Flanger{0.4f, 0.6f, -0.4f, 0.6f}),
      s::Effect(s::Phaser{0.7f, 8, 0.4f, 0.6f}),
      s::Effect(s::Distortion{20, 3000, 0.7f}),
      s::Effect(s::ChannelMixer{s::MixerMode::Width, 1.4f}),
      s::Effect(s::PitchShift{-5, 30}),
  };
}

TEST(RackConversions, RecordsRoundTripInsideTheRackRanges) {
  for (const s::Effect& effect : records_inside_the_rack_ranges()) {
    SCOPED_TRACE(effect.tag());
    const RackItem item = effect_param_values(effect);
    EXPECT_EQ(effect_from_rack_values(item.fx, item.values), effect);
    // With a short list the starting record shows through.
    const auto partial = effect_from_rack_values(item.fx, std::span(item.values).first(1));
    // Builds the expected result from the defaults with one field replaced. That field is looked
    // up through the key of the first rack parameter, because the rack's first value need not be
    // the record's first field.
    std::vector<float> expected = values(s::Effect::with_defaults(effect.kind()));
    expected[*s::Effect::param_index(effect.kind(), rack_params(item.fx)[0].key)] =
        *effect.param(*s::Effect::param_index(effect.kind(), rack_params(item.fx)[0].key));
    EXPECT_EQ(values(*partial), expected);
  }
}

TEST(RackToSteps, OnlyItemsThatAreOnInRackOrder) {
  const std::vector<RackItem> off{{Id::Gate, {}, false}, {Id::Reverse, {}, false}};
  EXPECT_TRUE(effects_from_rack(off).empty());

  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Normalize appears twice because its first value picks the operation: 1 uses the third value as
  // a loudness target, 0 uses the second as a peak target. The values out of range, the NaN and
  // the empty lists exercise the value rule for offline operations too.
  const std::vector<RackItem> rack{
      {Id::Normalize, {1, -1, -23}, true},
      {Id::Normalize, {0, -3}, true},
      {Id::Hiss, {20, 6000, 3}, true},
      {Id::Clipping, {90, -6}, true},
      {Id::MatchLoudness, {nan, -2}, true},
      {Id::FadeIn, {4.4f}, true},
      {Id::FadeOut, {}, true},
      {Id::NoiseReduction, {}, true},
      {Id::Stretch, {500}, true},
      {Id::Speed, {50}, false},
      {Id::Clicks, {7}, true},
      {Id::Echo, {}, true},
  };
  // Hiss values change places on the way, since the operation takes the frequency last and gets a
  // 0.5 that the rack does not hold. Clipping turns 90 percent into 0.9, the NaN loudness becomes
  // -16, and a stretch of 500 is clamped to 400. Speed is off and leaves no step, so twelve items
  // give eleven steps.
  const std::vector<RackStep> expected{
      Op{Op::LoudnessNormalize{-23.0}},
      Op{Op::PeakNormalize{-3.0f}},
      Op{Op::HissReduction{20, 3, 0.5f, 6000}},
      Op{Op::DeClip{0.9f, -6}},
      Op{Op::MatchLoudness{-16.0, -2.0}},
      Op{Op::FadeIn{4}},
      Op{Op::FadeOut{1}},
      Op{Op::NoiseReduction{15, 1.5f, 0.5f}},
      Op{Op::Stretch{400}},
      Op{Op::DeClick{7}},
      s::Effect(s::Echo{}),
  };
  EXPECT_EQ(effects_from_rack(rack), expected);
}

TEST(StepsToRack, EveryOperationKindAndShortenSilencesSkipped) {
  const std::vector<RackStep> steps{
      Op{Op::PeakNormalize{-2}},
      Op{Op::LoudnessNormalize{-20}},
      Op{Op::MatchLoudness{-16, -1}},
      Op{Op::FadeIn{2}},
      Op{Op::FadeOut{3}},
      Op{Op::Reverse{}},
      Op{Op::Stretch{150}},
      Op{Op::Transpose{-2.5f}},
      Op{Op::Speed{80}},
      Op{Op::ShortenSilences{-40, 500, 200}},
      Op{Op::NoiseReduction{10, 2, 0.3f}},
      Op{Op::AdaptiveNoiseReduction{50, 1, 0.2f}},
      Op{Op::HissReduction{10, 1.0f, 0.5f, 5000}},
      Op{Op::DeClick{3}},
      Op{Op::DeClip{0.95f, -2}},
      s::Effect(s::Invert{}),
  };
  // Sixteen steps give fifteen items, as ShortenSilences has no rack item. Normalize fills the
  // target it does not use with -1 or -16. Transposing by -2.5 becomes a Pitch item of -2
  // semitones and -50 cents, so both parts carry the sign. The adaptive amount of 50 is clamped to
  // 40, and the clipping level 0.95 is written as 95.
  const std::vector<RackItem> expected{
      {Id::Normalize, {0, -2, -16}, true},
      {Id::Normalize, {1, -1, -20}, true},
      {Id::MatchLoudness, {-16, -1}, true},
      {Id::FadeIn, {2}, true},
      {Id::FadeOut, {3}, true},
      {Id::Reverse, {}, true},
      {Id::Stretch, {150}, true},
      {Id::Pitch, {-2, -50}, true},
      {Id::Speed, {80}, true},
      {Id::NoiseReduction, {10, 2, 0.3f}, true},
      {Id::AdaptiveNoise, {40, 1, 0.2f}, true},
      {Id::Hiss, {10, 5000, 1}, true},
      {Id::Clicks, {3}, true},
      {Id::Clipping, {95, -2}, true},
      {Id::Invert, {}, true},
  };
  EXPECT_EQ(build_preset_rack(steps), expected);
}

}  // namespace
}  // namespace sound_app::dsp
