/*
 * Pins the number and text of the rack effects and what they run as. One table drives the main
 * test: a row's number is cast to an id, its text is checked in both directions, and a one-item
 * rack with no values shows whether the id yields a realtime effect or an offline operation. The
 * other tests cover near misses in the text lookup and labels that depend on the shared language
 * setting.
 */
#include <gtest/gtest.h>

#include <variant>

#include "dsp/rack/rack_conversions.h"
#include "dsp/rack/rack_effect_id.h"
#include "texts/language.h"

namespace sound_app::dsp {
namespace {

using session::EffectKind;
using OpKind = OfflineOpKind;

// The alternative held in the variant, not just its value, decides which half of the main test
// applies: an EffectKind means realtime, an OfflineOpKind means offline.
struct IdRow {
  int number;
  std::string_view text;
  std::variant<EffectKind, OfflineOpKind> runs_as;  // with default values
};

// The last column holds for an empty value list. Normalize, for example, runs as PeakNormalize
// here, but as LoudnessNormalize once its first value is 1.
const IdRow kIdRows[] = {
    {0, "noise_reduction", OpKind::NoiseReduction},
    {1, "adaptive_noise", OpKind::AdaptiveNoiseReduction},
    {2, "hum", EffectKind::HumRemoval},
    {3, "hiss", OpKind::HissReduction},
    {4, "clicks", OpKind::DeClick},
    {5, "clipping", OpKind::DeClip},
    {6, "gate", EffectKind::Gate},
    {7, "leveler", EffectKind::Leveler},
    {8, "compressor", EffectKind::Compressor},
    {9, "limiter", EffectKind::Limiter},
    {10, "match_loudness", OpKind::MatchLoudness},
    {11, "normalize", OpKind::PeakNormalize},
    {12, "amplify", EffectKind::Gain},
    {13, "fade_in", OpKind::FadeIn},
    {14, "fade_out", OpKind::FadeOut},
    {15, "equalizer", EffectKind::Equalizer},
    {16, "graphic_eq", EffectKind::GraphicEq},
    {17, "filter", EffectKind::Filter},
    {18, "de_esser", EffectKind::DeEsser},
    {19, "distortion", EffectKind::Distortion},
    {20, "reverb", EffectKind::Reverb},
    {21, "echo", EffectKind::Echo},
    {22, "chorus", EffectKind::Chorus},
    {23, "flanger", EffectKind::Flanger},
    {24, "phaser", EffectKind::Phaser},
    {25, "pitch", EffectKind::PitchShift},
    {26, "stretch", OpKind::Stretch},
    {27, "speed", OpKind::Speed},
    {28, "reverse", OpKind::Reverse},
    {29, "channel_mixer", EffectKind::ChannelMixer},
    {30, "invert", EffectKind::Invert},
    {31, "remove_dc", EffectKind::RemoveDc},
};

TEST(RackEffectId, NumbersTextsAndWhatEachRunsAs) {
  // A new id without a row stops the test here, before the loop could pass without having looked
  // at it.
  ASSERT_EQ(std::size(kIdRows), kRackEffectCount);
  for (const IdRow& row : kIdRows) {
    SCOPED_TRACE(row.text);
    const auto id = static_cast<RackEffectId>(row.number);
    EXPECT_EQ(rack_effect_text(id), row.text);
    EXPECT_EQ(rack_effect_from_text(row.text), id);

    const RackItem item{id, {}, true};
    // Wraps the single item as a span of length one, so the item has to outlive the call. Its
    // empty list lets the defaults decide the operation.
    const std::vector<RackStep> steps = effects_from_rack({&item, 1});
    // Has to be an assertion that stops the test, because the checks below read the first step.
    ASSERT_EQ(steps.size(), 1u);
    if (const auto* kind = std::get_if<EffectKind>(&row.runs_as)) {
      EXPECT_TRUE(is_realtime(id));
      EXPECT_EQ(realtime_kind(id), *kind);
      EXPECT_EQ(rack_effect_of(*kind), id);
      ASSERT_TRUE(std::holds_alternative<session::Effect>(steps[0]));
      EXPECT_EQ(std::get<session::Effect>(steps[0]).kind(), *kind);
    } else {
      EXPECT_FALSE(is_realtime(id));
      // An offline id has no effect record to build, so the conversion answers with nothing, even
      // for an empty list.
      EXPECT_EQ(effect_from_rack_values(id, {}), std::nullopt);
      ASSERT_TRUE(std::holds_alternative<OfflineOp>(steps[0]));
      EXPECT_EQ(std::get<OfflineOp>(steps[0]).kind(), std::get<OfflineOpKind>(row.runs_as));
    }
  }
}

TEST(RackEffectId, TextsAreExact) {
  EXPECT_EQ(rack_effect_from_text("compressor"), RackEffectId::Compressor);
  // Lookup neither trims, folds case nor accepts prefixes: a capital letter, a space on either
  // side, a shortened word and an extra digit all give no id.
  for (std::string_view near : {"Compressor", " compressor", "compressor ", "compress", "", "hum2"}) {
    EXPECT_EQ(rack_effect_from_text(near), std::nullopt) << near;
  }
}

TEST(RackEffectId, LabelsFollowTheLanguage) {
  // The language is shared by the whole program, so it is saved here and put back at the end. The
  // checks between do not return on failure, so the restore still runs after a mismatch.
  const std::uint8_t before = l10n::ui_language.load();
  l10n::ui_language.store(0);
  EXPECT_EQ(effect_label(RackEffectId::Reverse), "Play backwards");
  EXPECT_EQ(effect_label(RackEffectId::NoiseReduction), "Reduce noise");
  EXPECT_EQ(effect_label(RackEffectId::RemoveDc), "Re-centre the wave");
  l10n::ui_language.store(before);
}

}  // namespace
}  // namespace sound_app::dsp
