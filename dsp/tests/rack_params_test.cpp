/*
 * Checks the rack's parameter tables: defaults, value normalisation, ranges against the session
 * effects, and the text shown for values. Normalising a whole item and reading a single parameter
 * follow the same rule, so both are tested with values that are out of range, not finite or
 * missing. Tests that compare English text use a fixture that sets the shared language and puts it
 * back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dsp/rack/rack_conversions.h"
#include "dsp/rack/rack_params.h"
#include "texts/language.h"

namespace sound_app::dsp {
namespace {

using Id = RackEffectId;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Normalising changes an item in place, so this builds a throwaway item around the values and
// hands back its list.
std::vector<float> normalized(Id id, std::vector<float> values) {
  RackItem item{id, std::move(values), true};
  item.normalize();
  return item.values;
}

class English : public ::testing::Test {
 protected:
  void SetUp() override { l10n::ui_language.store(0); }
  void TearDown() override { l10n::ui_language.store(before_); }

 private:
  // Initialised when the fixture is constructed, which GoogleTest does before SetUp, so it holds
  // the language from before the switch to English.
  std::uint8_t before_ = l10n::ui_language.load();
};

TEST(RackParams, NormalisationPadsCutsAndAppliesTheValueRule) {
  // -70 is raised to the minimum of -60, 3 is kept, and the four missing values are filled with
  // their defaults.
  EXPECT_EQ(normalized(Id::Compressor, {-70, 3}), (std::vector<float>{-60, 3, 10, 150, 6, 0}));
  // Choices and switches become whole numbers: 2.5 rounds to 3 and 0.7 to 1, while the plain value
  // 0.71 stays as it is.
  EXPECT_EQ(normalized(Id::Filter, {2.5f, 100, 0.71f, 0.7f}), (std::vector<float>{3, 100, 0.71f, 1}));
  EXPECT_EQ(normalized(Id::FadeIn, {-1}), (std::vector<float>{0}));
  // NaN gives the default 1, unlike the -1 above, which is clamped to 0.
  EXPECT_EQ(normalized(Id::FadeIn, {kNaN}), (std::vector<float>{1}));
  // 9 is clamped to the maximum of 4, and the two values beyond the single parameter are cut off.
  EXPECT_EQ(normalized(Id::FadeOut, {9, 1, 2}), (std::vector<float>{4}));
  EXPECT_EQ(normalized(Id::Invert, {1, 2}), (std::vector<float>{}));
  EXPECT_EQ(normalized(Id::Filter, {-2.5f, 1e9f, -std::numeric_limits<float>::infinity(), 0.49f}),
            (std::vector<float>{0, 20000, 0.71f, 0}));
  EXPECT_EQ(normalized(Id::Gate, {}), effect_param_specs(Id::Gate));
}

TEST(RackParams, DefaultsAndCounts) {
  // Despite its name, this returns the list of default values, one for each rack parameter.
  EXPECT_EQ(effect_param_specs(Id::Hum), (std::vector<float>{0, 6, 30}));
  EXPECT_EQ(effect_param_specs(Id::Filter), (std::vector<float>{1, 100, 0.71f, 0}));
  EXPECT_EQ(effect_param_specs(Id::FadeIn), effect_param_specs(Id::FadeOut));
  EXPECT_EQ(rack_params(Id::Equalizer).size(), 17u);
  for (Id empty : {Id::Reverse, Id::Invert, Id::RemoveDc}) EXPECT_TRUE(rack_params(empty).empty());
}

TEST(RackParams, ParamValueTakesTheDefaultPastTheList) {
  // Reads through the value rule without changing the item: -100 comes back as -60, NaN as the
  // default 3, and index 5, past the two stored values, as the default 0.
  const RackItem item{Id::Compressor, {-100, kNaN}, true};
  EXPECT_EQ(item.param_value(0), -60.0f);
  EXPECT_EQ(item.param_value(1), 3.0f);
  EXPECT_EQ(item.param_value(5), 0.0f);
}

TEST(RackParams, RackRangesLieInsideTheEffectRanges) {
  for (std::size_t n = 0; n < kRackEffectCount; ++n) {
    const auto id = static_cast<Id>(n);
    const auto kind = realtime_kind(id);
    for (const RackParam& param : rack_params(id)) {
      SCOPED_TRACE(fmt::format("{} {}", rack_effect_text(id), param.key));
      EXPECT_GE(param.default_value, param.min);
      EXPECT_LE(param.default_value, param.max);
      // A choice is stored as an index from zero, so its maximum is one less than the number of
      // choices: two choices mean a maximum of 1.
      if (param.kind == RackParamKind::Choice) {
        EXPECT_EQ(param.max + 1, static_cast<float>(param.choices.size()));
      }
      // Offline ids have no session effect whose range could be compared.
      if (!kind) continue;
      // The rack key has to be the name of a field in the session effect, because conversions find
      // their field by it.
      const auto field = session::Effect::param_index(*kind, param.key);
      ASSERT_TRUE(field.has_value());
      // The rack stores index 0 or 1 here and the record stores a frequency, so comparing the two
      // ranges would mean nothing.
      if (id == Id::Hum && param.key == "mains_hz") continue;  // a choice of 50 or 60 Hz
      const auto range = session::Effect::param_range(*kind, *field).value();
      EXPECT_GE(param.min, range.min);
      EXPECT_LE(param.max, range.max);
    }
  }
}

TEST_F(English, SummariesShowAtMostThreeParameters) {
  // A summary shows a selection, not the whole list: six compressor values give two entries, and
  // ten equaliser bands give three.
  EXPECT_EQ(effect_param_rows(Id::Compressor, effect_param_specs(Id::Compressor)),
            "Threshold -18 dB, Strength 3.0: 1");
  EXPECT_EQ(effect_param_rows(Id::Reverb, effect_param_specs(Id::Reverb)),
            "Room size 60 %, Room level 25 %");
  EXPECT_EQ(effect_param_rows(Id::GraphicEq, std::vector<float>(10, 0.0f)),
            "31 Hz 0.0 dB, 63 Hz 0.0 dB, 125 Hz 0.0 dB");
  EXPECT_EQ(effect_param_rows(Id::Hum, std::vector<float>{1, 6, 30}), "Mains 60 Hz");
  EXPECT_EQ(effect_param_rows(Id::Pitch, std::vector<float>{-3, 25}), "Semitones -3 st, Fine tune 25 cents");
  EXPECT_EQ(effect_param_rows(Id::Equalizer, std::vector<float>{1, 80, 100, 2}),
            "Low cut On, Bass 2.0 dB");
  // The text is rounded, so -18.00005 reads as -18. Strength is missing because the list ends
  // before it; a summary does not fill in defaults.
  EXPECT_EQ(effect_param_rows(Id::Compressor, std::vector<float>{-18.00005f}),
            "Threshold -18 dB");
  EXPECT_EQ(effect_param_rows(Id::Reverse, {}), "");
}

TEST_F(English, ChangedLabelsShowEveryChangeAndEmptyTextPastTheChoices) {
  // 7 lies past the last choice and is not clamped here, so the label is followed by empty text
  // and its trailing space stays. Values that were not given produce no entry.
  EXPECT_EQ(changed_param_labels(rack_params(Id::Filter), std::vector<float>{7, 100}),
            (std::vector<std::string>{"What to cut ", "Frequency 100 Hz"}));
  EXPECT_EQ(changed_param_labels(rack_params(Id::Echo), std::vector<float>{350, 0.5f, 0.35f, 0.2f}),
            (std::vector<std::string>{"Delay 350 ms", "Feedback 50 %", "Mix 35 %",
                                      "Bounce left and right Off"}));
  EXPECT_EQ(changed_param_labels(rack_params(Id::Clicks), std::vector<float>{}),
            (std::vector<std::string>{}));
}

TEST(RackParams, LabelsFollowTheLanguageButBandsAndMainsDoNot) {
  const std::uint8_t before = l10n::ui_language.load();
  // Labels are functions called on demand, so the same table answers in whichever language is set
  // at that moment. Band names and mains frequencies must read the same in all seven.
  for (std::uint8_t language = 0; language < 7; ++language) {
    l10n::ui_language.store(language);
    EXPECT_EQ(rack_params(Id::GraphicEq)[5].label(), "1 kHz");
    EXPECT_EQ(rack_params(Id::Hum)[0].choices[1](), "60 Hz");
    EXPECT_EQ(rack_params(Id::Gate)[0].label(), l10n::texts<l10n::EditorTexts>().param_threshold);
  }
  l10n::ui_language.store(before);
}

}  // namespace
}  // namespace sound_app::dsp
