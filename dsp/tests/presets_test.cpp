/*
 * Pins the built-in effect racks: their order, their effects with parameter values, and their
 * names in seven languages. builtin_presets() takes names from the global l10n::ui_language, so a
 * test sets the language before the call. Both tests save the old value and put it back at the
 * end, since other tests in the same process would otherwise see the change.
 */
#include <gtest/gtest.h>

#include "dsp/rack/presets.h"
#include "texts/language.h"

namespace sound_app::dsp {
namespace {

using Id = RackEffectId;

TEST(BuiltinPresets, SixRacksInOrderWithTheirItems) {
  const std::uint8_t before = l10n::ui_language.load();
  // Language 0 gives the English names expected below; the second test covers 1 to 6.
  l10n::ui_language.store(0);
  // Shared by the first two racks, which must keep the same equalizer values.
  const std::vector<float> speech_eq{1, 80, 120, 0, 250, -2, 1, 1500, 0, 1, 4000, 2, 1, 8000, 0, 0, 16000};
  // An entry holds the shown name, the effects in order, and a key. The comparison covers the
  // whole list, so changing one value or swapping two effects fails.
  const std::vector<Favourite> expected{
      {"Podcast voice",
       {{Id::Hum, {0, 6, 30}, true},
        {Id::Clicks, {5}, true},
        {Id::Equalizer, speech_eq, true},
        {Id::Compressor, {-24, 3, 10, 150, 6, 0}, true},
        {Id::DeEsser, {6000, -30, 10}, true},
        {Id::MatchLoudness, {-16, -1}, true}},
       "podcast_voice"},
      {"Clean up speech",
       {{Id::AdaptiveNoise, {15, 1.5f, 0.5f}, true},
        {Id::Hum, {0, 6, 30}, true},
        {Id::Clicks, {5}, true},
        {Id::Equalizer, speech_eq, true}},
       "clean_speech"},
      {"Loudness for podcasts (-16 LUFS)", {{Id::MatchLoudness, {-16, -1}, true}}, "loudness_podcast"},
      {"Loudness for radio and TV (-23 LUFS)", {{Id::MatchLoudness, {-23, -1}, true}},
       "loudness_broadcast"},
      {"Telephone voice",
       {{Id::Equalizer, {1, 400, 120, 0, 300, 0, 1, 1500, 6, 1, 5000, 0, 1, 8000, 0, 1, 3200}, true},
        {Id::Distortion, {8, 3000, 0.6f}, true}},
       "phone_voice"},
      {"Big room", {{Id::Reverb, {0.9f, 0.3f, 20, 1, 0.35f, 1}, true}}, "big_room"},
  };
  // EXPECT and not ASSERT: after a mismatch the test goes on and still restores the language
  // below.
  EXPECT_EQ(builtin_presets(), expected);
  l10n::ui_language.store(before);
}

TEST(BuiltinPresets, NamesInEveryLanguage) {
  const std::uint8_t before = l10n::ui_language.load();
  // One row per language, starting with language 1, and within a row the names follow the rack
  // order of the test above.
  const std::vector<std::vector<std::string>> names{
      {"Podcast-Stimme", "Sprache säubern", "Lautheit für Podcasts (-16 LUFS)",
       "Lautheit für Radio und TV (-23 LUFS)", "Telefonstimme", "Großer Raum"},
      {"Voix de podcast", "Nettoyer la parole", "Volume pour podcasts (-16 LUFS)",
       "Volume pour radio et TV (-23 LUFS)", "Voix de téléphone", "Grande salle"},
      {"Voz de pódcast", "Limpiar la voz", "Volumen para pódcast (-16 LUFS)",
       "Volumen para radio y TV (-23 LUFS)", "Voz de teléfono", "Sala grande"},
      {"Podcasthang", "Beszéd tisztítása", "Podcasthangosság (-16 LUFS)",
       "Rádió- és tévéhangosság (-23 LUFS)", "Telefonhang", "Nagy terem"},
      {"Hlas podcastu", "Vyčistiť reč", "Hlasitosť pre podcasty (-16 LUFS)",
       "Hlasitosť pre rádio a TV (-23 LUFS)", "Telefónny hlas", "Veľká sála"},
      {"Voce de podcast", "Curăță vorbirea", "Volum pentru podcast (-16 LUFS)",
       "Volum pentru radio și TV (-23 LUFS)", "Voce de telefon", "Sală mare"},
  };
  for (std::uint8_t language = 1; language <= 6; ++language) {
    l10n::ui_language.store(language);
    std::vector<std::string> got;
    // Names are fetched anew after each language change.
    for (const Favourite& preset : builtin_presets()) got.push_back(preset.name);
    // Row 0 belongs to language 1, hence the minus one.
    EXPECT_EQ(got, names[language - 1]) << int(language);
  }
  l10n::ui_language.store(before);
}

}  // namespace
}  // namespace sound_app::dsp
