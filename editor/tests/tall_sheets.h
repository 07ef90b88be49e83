#pragma once

// The sheets in the states that make them tallest (every setting shown, long texts, many files,
// a cover), shared by the sheet galleries and the checks of sheets in small windows, and the way
// both open a sheet over a harness's window.

#include <string>
#include <utility>

#include "dsp/rack/rack_params.h"
#include "editor/sheets/batch_sheet.h"
#include "editor/sheets/effect_sheet.h"
#include "editor/sheets/export_sheet.h"
#include "editor/sheets/generate_sheet.h"
#include "editor/sheets/info_sheet.h"
#include "editor/sheets/name_sheet.h"
#include "editor/sheets/sheet_host.h"
#include "ui/kit/text_input.h"
#include "ui/test/encoded_images.h"
#include "ui/test/harness.h"

namespace sound_app::editor::sheets::testing {

inline ui::Entity<ui::kit::TextInputState> text_field(ui::test::Harness& h, std::string text) {
  auto state = h.app().new_entity<ui::kit::TextInputState>(ui::FocusHandle::make(true));
  (void)h.app().update_window({h.window().id()}, [&](ui::Window& w, ui::App& a) {
    ui::ViewContext cx(w, a);
    state.update(a, [&](ui::kit::TextInputState& s, auto&) { s.set_text(std::move(text), cx); });
  });
  return state;
}

// Opens `sheet` on top of the harness window's sheets and runs until idle.
template <typename Sheet>
void show(ui::test::Harness& h, Sheet sheet, SheetKind kind) {
  (void)h.app().update_window({h.window().id()}, [&](ui::Window& w, ui::App& a) {
    show_sheet(w, a.new_entity<Sheet>(std::move(sheet)), kind);
  });
  h.run_until_idle();
}

inline EffectSheet effect(dsp::RackEffectId kind, bool show_all, EffectSheetTarget target = FileTarget{}) {
  EffectSheet sheet;
  sheet.kind = kind;
  sheet.values = dsp::effect_param_specs(kind);
  sheet.show_all = show_all;
  sheet.target = std::move(target);
  return sheet;
}

inline GenerateSheet generate(ui::test::Harness& h, std::uint64_t kind) {
  GenerateSheet sheet;
  sheet.digits = text_field(h, std::string(kDefaultDigits));
  sheet.kind = kind;
  sheet.frequency = kDefaultFrequency;
  sheet.level = kDefaultLevel;
  sheet.seconds = kDefaultSeconds;
  return sheet;
}

// The name sheet holding the longest name it takes.
inline NameSheet long_name(ui::test::Harness& h, NameKind kind) {
  std::string name;
  while (name.size() < kNameChars) name += "Interview with the guest ";
  name.resize(kNameChars);
  return {.kind = kind, .target = 0, .editor = {}, .input = text_field(h, name), .marker = {}, .place = 0};
}

// A session's export, which adds the stems, without the LAME library, which adds its notice.
inline ExportSheet session_export(ui::test::Harness& h) {
  ExportSheet sheet;
  sheet.preset_id = std::string(default_export_preset(false));
  sheet.title_field = text_field(h, "Episode 12: The long interview");
  sheet.artist_field = text_field(h, "The Morning Show");
  sheet.is_session = true;
  sheet.loudness = 1;
  sheet.lame_found = [] { return false; };
  return sheet;
}

inline BatchSheet fifteen_files(ui::test::Harness& h) {
  BatchSheet sheet;
  sheet.template_field = text_field(h, std::string(kBatchDefaultName));
  sheet.loudness = BatchLoudness::Podcast;
  for (int i = 1; i <= 15; ++i) sheet.files.push_back("/recordings/interview-part-" + std::to_string(i) + ".wav");
  sheet.lame_found = [] { return false; };
  return sheet;
}

inline InfoSheet with_cover(ui::test::Harness& h) {
  InfoSheet sheet;
  sheet.title_input = text_field(h, "Episode 12");
  sheet.artist_input = text_field(h, "The Morning Show");
  sheet.album_input = text_field(h, "Morning Conversations");
  sheet.comment_input = text_field(h, "Recorded live in the studio");
  sheet.cover = audio::Picture::from_bytes(ui::test::encoded_image("png", 120, 80, {40, 120, 220, 255}));
  sheet.init_cover();
  return sheet;
}

}  // namespace sound_app::editor::sheets::testing
