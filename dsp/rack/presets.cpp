/*
 * Builds the ready-made racks from processing steps rather than from stored rack values. presets()
 * lists the steps of each rack in processing order, and builtin_presets turns them into rack items
 * through build_preset_rack and adds the id that marks them as built in. The list is built anew on
 * each call, so the names are looked up again each time.
 */
#include "dsp/rack/presets.h"

#include <string_view>

#include "dsp/rack/rack_conversions.h"
#include "texts/lookup.h"

namespace sound_app::dsp {
namespace {

using l10n::EditorTexts;
using Op = OfflineOp;
namespace s = session;

struct Preset {
  std::string_view id;
  l10n::TextGetter name;
  std::vector<RackStep> steps;
};

s::Equalizer speech_equalizer() {
  s::Equalizer eq;
  eq.high_pass = true;
  eq.band1_hz = 250.0f;
  eq.band1_db = -2.0f;
  eq.band3_hz = 4000.0f;
  eq.band3_db = 2.0f;
  return eq;
}

// High-pass at 400 Hz and low-pass at 3200 Hz leave the narrow band of a telephone, with 6 dB more
// in band 2, whose frequency stays at its starting value.
s::Equalizer telephone_equalizer() {
  s::Equalizer eq;
  eq.high_pass = true;
  eq.high_pass_hz = 400.0f;
  eq.band2_db = 6.0f;
  eq.low_pass = true;
  eq.low_pass_hz = 3200.0f;
  return eq;
}

std::vector<Preset> presets() {
  const s::HumRemoval hum{50.0f, 6, 30.0f};
  const Op declick{Op::DeClick{5.0f}};
  // Shared by two presets; it stands last in podcast_voice, so it sets the loudness of what the
  // other steps leave.
  const Op podcast_loudness{Op::MatchLoudness{-16.0, -1.0}};
  return {
      {"podcast_voice",
       l10n::getter<&EditorTexts::rack_preset_podcast_voice>,
       {s::Effect(hum), declick, s::Effect(speech_equalizer()),
        s::Effect(s::Compressor{-24.0f, 3.0f, 10.0f, 150.0f, 6.0f, 0.0f}),
        s::Effect(s::DeEsser{6000.0f, -30.0f, 10.0f}), podcast_loudness}},
      {"clean_speech",
       l10n::getter<&EditorTexts::rack_preset_clean_speech>,
       {Op{Op::AdaptiveNoiseReduction{15.0f, 1.5f, 0.5f}}, s::Effect(hum), declick,
        s::Effect(speech_equalizer())}},
      {"loudness_podcast",
       l10n::getter<&EditorTexts::rack_preset_podcast_loudness>,
       {podcast_loudness}},
      {"loudness_broadcast",
       l10n::getter<&EditorTexts::rack_preset_broadcast_loudness>,
       {Op{Op::MatchLoudness{-23.0, -1.0}}}},
      {"phone_voice",
       l10n::getter<&EditorTexts::rack_preset_telephone>,
       {s::Effect(telephone_equalizer()), s::Effect(s::Distortion{8.0f, 3000.0f, 0.6f})}},
      {"big_room",
       l10n::getter<&EditorTexts::rack_preset_big_room>,
       {s::Effect(s::Reverb{0.9f, 0.3f, 20.0f, 1.0f, 0.35f, 1.0f})}},
  };
}

}  // namespace

std::vector<Favourite> builtin_presets() {
  std::vector<Favourite> favourites;
  for (const Preset& preset : presets()) {
    favourites.push_back(
        {std::string(preset.name()), build_preset_rack(preset.steps), std::string(preset.id)});
  }
  return favourites;
}

}  // namespace sound_app::dsp
