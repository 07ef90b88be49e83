/*
 * Holds the built-in guides as a table of references into the text catalogue instead of finished
 * strings. built_in_guides fetches the texts of the current language once and lets guide_of turn
 * the rows, in table order, into guides that own copies of their strings. guide_texts works on
 * such a finished guide and flattens its blocks into a list of views that point back into it.
 */
#include "shell/learn/guides.h"

#include <array>
#include <string_view>
#include <type_traits>

#include "dsp/rack/rack_effect_id.h"
#include "shell/home/learning_assets.h"
#include "texts/lookup.h"

namespace shell::learn {

namespace {

using l10n::EditorTexts;
using Field = std::string_view EditorTexts::*;

// A text of the catalogue: a field, or a column of an effect's row.
struct TextRef {
  // When this is set it wins, and `effect` and `column` are ignored.
  Field field = nullptr;
  sound_app::dsp::RackEffectId effect{};
  std::size_t column = 0;

  // A null field means the effect table is read instead: effect_name(RackEffectId::Clicks) gives
  // column 0 of the row at index_of(Clicks). A TextRef left at its defaults is therefore not "no
  // text"; it reads column 0 for the effect whose value is zero.
  std::string_view in(const EditorTexts& texts) const {
    return field ? texts.*field : texts.effects[sound_app::dsp::index_of(effect)][column];
  }
};

// The columns are fixed by position: 0 holds an effect's name and 1 its description. Reordering
// them in the catalogue would swap card titles and bodies without a compile error.
constexpr TextRef effect_name(sound_app::dsp::RackEffectId id) { return {nullptr, id, 0}; }
constexpr TextRef effect_description(sound_app::dsp::RackEffectId id) { return {nullptr, id, 1}; }

// One guide in compact form. kGuides fills the members by position, and title, summary, group,
// intro and tip share one type, so exchanging two of them would still compile and put the wrong
// text on screen.
struct GuideRow {
  std::string_view id;
  Field title;
  Field summary;
  Field group;  // none for the first group
  std::string_view keywords;
  Field intro;
  std::array<Field, 5> steps;  // the unused ones at the end are none
  Field tip;
  ShowMePrepare prepare;
  std::string_view anchor;
  TextRef card_title;
  TextRef card_body;
  std::string_view sample;  // empty for a new empty file
};

using T = EditorTexts;
using sound_app::dsp::RackEffectId;
using enum ShowMePrepare;

// Rows of one group stand next to each other, and the first four have none. An extra row does not
// compile, but a missing one leaves a zeroed row at the end, whose null title guide_of would then
// read through, so the array length must change together with the rows. Card texts may mix both
// kinds of reference: "loud" takes its title from a field and its body from the description of
// MatchLoudness.
const std::array<GuideRow, 13> kGuides = {{
    {"open", &T::guide_open_title, &T::guide_open_summary, nullptr, "open import file wav flac mp3 sample",
     &T::guide_open_intro,
     {&T::guide_open_step_1, &T::guide_open_step_2, &T::guide_open_step_3, &T::guide_open_step_4, nullptr},
     &T::guide_open_tip, Nothing, "editor", {&T::single_file}, {&T::single_file_hint}, "two-voices"},
    {"play", &T::guide_listen_title, &T::guide_listen_summary, nullptr,
     "play pause select selection zoom loop transport", &T::guide_listen_intro,
     {&T::guide_listen_step_1, &T::guide_listen_step_2, &T::guide_listen_step_3, &T::guide_listen_step_4,
      &T::guide_listen_step_5},
     &T::guide_listen_tip, Nothing, "transport", {&T::play}, {&T::play_hint}, "two-voices"},
    {"edit", &T::guide_cut_title, &T::guide_cut_summary, nullptr, "cut delete trim crop silence paste undo",
     &T::guide_cut_intro,
     {&T::guide_cut_step_1, &T::guide_cut_step_2, &T::guide_cut_step_3, &T::guide_cut_step_4, &T::guide_cut_step_5},
     &T::guide_cut_tip, Nothing, "editor", {&T::cut}, {&T::waveform_hint}, "voiceover"},
    {"export", &T::guide_save_title, &T::guide_save_summary, nullptr,
     "save export mp3 wav flac opus aac format bounce", &T::guide_save_intro,
     {&T::guide_save_step_1, &T::guide_save_step_2, &T::guide_save_step_3, &T::guide_save_step_4, nullptr},
     &T::guide_save_tip, Nothing, "export", {&T::export_title}, {&T::export_explanation}, "voiceover"},
    {"fix", &T::guide_fix_title, &T::guide_fix_summary, &T::guide_group_clean_up,
     "repair restore enhance hum clicks essential sound", &T::guide_fix_intro,
     {&T::guide_fix_step_1, &T::guide_fix_step_2, &T::guide_fix_step_3, &T::guide_fix_step_4, nullptr},
     &T::guide_fix_tip, FixesTab, "panel", {&T::fix_my_recording}, {&T::fix_card_text}, "two-voices"},
    {"noise", &T::guide_noise_title, &T::guide_noise_summary, &T::guide_group_clean_up,
     "noise reduction denoise noise print hiss fan", &T::guide_noise_intro,
     {&T::guide_noise_step_1, &T::guide_noise_step_2, &T::guide_noise_step_3, &T::guide_noise_step_4,
      &T::guide_noise_step_5},
     &T::guide_noise_tip, FixesTab, "panel", {&T::learn_noise}, {&T::learn_noise_hint}, "lecture"},
    {"clicks", &T::guide_clicks_title, &T::guide_clicks_summary, &T::guide_group_clean_up,
     "declick mouth clicks spectral repair cough breath", &T::guide_clicks_intro,
     {&T::guide_clicks_step_1, &T::guide_clicks_step_2, &T::guide_clicks_step_3, &T::guide_clicks_step_4,
      &T::guide_clicks_step_5},
     &T::guide_clicks_tip, EffectsBrowser, "browser", effect_name(RackEffectId::Clicks),
     effect_description(RackEffectId::Clicks), "voiceover"},
    {"loud", &T::guide_loudness_title, &T::guide_loudness_summary, &T::guide_group_clean_up,
     "lufs loudness normalize true peak spotify youtube podcast", &T::guide_loudness_intro,
     {&T::guide_loudness_step_1, &T::guide_loudness_step_2, &T::guide_loudness_step_3, &T::guide_loudness_step_4,
      nullptr},
     &T::guide_loudness_tip, FixesTab, "panel", {&T::loudness}, effect_description(RackEffectId::MatchLoudness),
     "voiceover"},
    {"record", &T::guide_record_title, &T::guide_record_summary, &T::guide_group_record_and_mix,
     "record microphone voiceover narration take metronome", &T::guide_record_intro,
     {&T::guide_record_step_1, &T::guide_record_step_2, &T::guide_record_step_3, &T::guide_record_step_4, nullptr},
     &T::guide_record_tip, Nothing, "transport", {&T::record}, {&T::record_hint}, ""},
    {"session", &T::guide_mix_title, &T::guide_mix_summary, &T::guide_group_record_and_mix,
     "multitrack session mix ducking tracks clips podcast", &T::guide_mix_intro,
     {&T::guide_mix_step_1, &T::guide_mix_step_2, &T::guide_mix_step_3, &T::guide_mix_step_4, &T::guide_mix_step_5},
     &T::guide_mix_tip, Nothing, "editor", {&T::multitrack}, {&T::multitrack_hint}, "podcast"},
    {"markers", &T::guide_markers_title, &T::guide_markers_summary, &T::guide_group_record_and_mix,
     "markers chapters cue transcribe speech to text", &T::guide_markers_intro,
     {&T::guide_markers_step_1, &T::guide_markers_step_2, &T::guide_markers_step_3, &T::guide_markers_step_4,
      &T::guide_markers_step_5},
     &T::guide_markers_tip, MarkersTab, "panel", {&T::tab_markers}, {&T::markers_hint}, "two-voices"},
    {"effects", &T::guide_effects_title, &T::guide_effects_summary, &T::guide_group_effects_and_music,
     "effects rack reverb echo eq preview favourite chain", &T::guide_effects_intro,
     {&T::guide_effects_step_1, &T::guide_effects_step_2, &T::guide_effects_step_3, &T::guide_effects_step_4,
      &T::guide_effects_step_5},
     &T::guide_effects_tip, EffectsBrowser, "browser", effect_name(RackEffectId::Reverb),
     effect_description(RackEffectId::Reverb), "birds"},
    {"ringtone", &T::guide_ringtone_title, &T::guide_ringtone_summary, &T::guide_group_effects_and_music,
     "ringtone jingle crop fade out mp3 m4r song", &T::guide_ringtone_intro,
     {&T::guide_ringtone_step_1, &T::guide_ringtone_step_2, &T::guide_ringtone_step_3, &T::guide_ringtone_step_4,
      &T::guide_ringtone_step_5},
     &T::guide_ringtone_tip, Nothing, "editor", {&T::task_step_select}, {&T::waveform_hint}, "piano"},
}};

// Two guides show the picture of the sample they practise on.
std::string_view picture_of(std::string_view guide_id) {
  if (guide_id == "export") return "voiceover";
  if (guide_id == "loud") return "lecture";
  // For the remaining guides the id doubles as the picture name, so renaming a guide also changes
  // which picture is looked up.
  return guide_id;
}

// Builds a guide whose blocks are the intro, the steps and the tip, in that order. Only the group
// and the steps may be null in the row; title, summary, intro and tip are read without a check.
// The strings are copied out of `texts`, while the picture stays a span over bytes the guide does
// not own.
Guide guide_of(const GuideRow& row, const EditorTexts& texts) {
  Steps steps;
  for (const Field step : row.steps) {
    // Null slots are left out, so "open", with four steps and a null fifth, gives four items and
    // no blank one at the end.
    if (step) steps.texts.emplace_back(texts.*step);
  }
  return Guide{
      .id = std::string(row.id),
      .title = std::string(texts.*row.title),
      .summary = std::string(texts.*row.summary),
      .keywords = std::string(row.keywords),
      .group = row.group ? std::optional<std::string>(texts.*row.group) : std::nullopt,
      .picture = home::assets::picture(picture_of(row.id)),
      .blocks = {Paragraph{std::string(texts.*row.intro)}, std::move(steps), Note{std::string(texts.*row.tip)}},
      .show_me = ShowMe{.prepare = row.prepare,
                        .anchor = std::string(row.anchor),
                        .card_title = std::string(row.card_title.in(texts)),
                        .card_body = std::string(row.card_body.in(texts)),
                        .sample = row.sample.empty() ? std::nullopt : std::optional<std::string>(row.sample)},
  };
}

}  // namespace

// The views point into `guide`, so it must outlive the result and stay unchanged meanwhile;
// calling this on a temporary leaves them dangling. For "open" it returns six texts: the intro,
// four steps and the tip.
std::vector<std::string_view> guide_texts(const Guide& guide) {
  std::vector<std::string_view> texts;
  for (const GuideBlock& block : guide.blocks) {
    std::visit(
        [&](const auto& one) {
          // Steps is the one block type that holds several texts. The others are read through a
          // member called `text`, so a new block type without one fails to compile here instead of
          // being skipped.
          if constexpr (std::is_same_v<std::decay_t<decltype(one)>, Steps>) {
            texts.insert(texts.end(), one.texts.begin(), one.texts.end());
          } else {
            texts.push_back(one.text);
          }
        },
        block);
  }
  return texts;
}

// The strings are copies made in the language of the moment. A caller that keeps the list has to
// call again after a language change to get the new texts.
std::vector<Guide> built_in_guides() {
  const auto& texts = l10n::texts<EditorTexts>();
  std::vector<Guide> guides;
  guides.reserve(kGuides.size());
  for (const GuideRow& row : kGuides) guides.push_back(guide_of(row, texts));
  return guides;
}

}  // namespace shell::learn
