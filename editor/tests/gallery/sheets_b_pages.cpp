// The effect, export, batch and info sheets over an empty window: the compressor in basic and
// full mode, the equaliser with 18 dB of bass, an insert of a session track, a session's export
// without the LAME library, fifteen batch files and a cover picture, at 1440 × 900 in the seven
// languages and both appearances, under <build>/gallery/sheets-b/.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dsp/rack/rack_params.h"
#include "editor/sheets/batch_sheet.h"
#include "editor/sheets/effect_sheet.h"
#include "editor/sheets/export_sheet.h"
#include "editor/sheets/info_sheet.h"
#include "editor/sheets/sheet_host.h"
#include "ui/test/encoded_images.h"
#include "editor/tests/gallery/sheet_cells.h"
#include "widgets/testing/gallery.h"

namespace ui::gallery {
namespace {

namespace sheets = sound_app::editor::sheets;
using sound_app::dsp::RackEffectId;

using sheet_cells::sheet_cell;
using sheet_cells::text_field;

sheets::EffectSheet effect(RackEffectId kind, bool show_all, sheets::EffectSheetTarget target = sheets::FileTarget{}) {
  sheets::EffectSheet sheet;
  sheet.kind = kind;
  sheet.values = sound_app::dsp::effect_param_specs(kind);
  sheet.show_all = show_all;
  sheet.target = std::move(target);
  return sheet;
}

Cell effect_cell(std::string caption, RackEffectId kind, bool show_all, sheets::EffectSheetTarget target) {
  return sheet_cell(std::move(caption), sheets::SheetKind::Effect,
                    [=](test::Harness&) { return effect(kind, show_all, target); });
}

sheets::ExportSheet session_export(test::Harness& h) {
  sheets::ExportSheet sheet;
  sheet.preset_id = std::string(sheets::default_export_preset(false));
  sheet.title_field = text_field(h, "Episode 12: The long interview");
  sheet.artist_field = text_field(h, "The Morning Show");
  sheet.is_session = true;
  sheet.loudness = 1;
  sheet.lame_found = [] { return false; };
  return sheet;
}

sheets::BatchSheet fifteen_files(test::Harness& h) {
  sheets::BatchSheet sheet;
  sheet.template_field = text_field(h, std::string(sheets::kBatchDefaultName));
  sheet.loudness = sheets::BatchLoudness::Podcast;
  for (int i = 1; i <= 15; ++i) sheet.files.push_back("/recordings/interview-part-" + std::to_string(i) + ".wav");
  sheet.lame_found = [] { return false; };
  return sheet;
}

sheets::InfoSheet with_cover(test::Harness& h) {
  sheets::InfoSheet sheet;
  sheet.title_input = text_field(h, "Episode 12");
  sheet.artist_input = text_field(h, "The Morning Show");
  sheet.album_input = text_field(h, "Morning Conversations");
  sheet.comment_input = text_field(h, "Recorded live in the studio");
  sheet.cover = sound_app::audio::Picture::from_bytes(test::encoded_image("png", 120, 80, {40, 120, 220, 255}));
  sheet.init_cover();
  return sheet;
}

std::vector<Sheet> sheet_pages() {
  using sheets::SheetKind;
  return {
      {"effect",
       {effect_cell("compressor, basic", RackEffectId::Compressor, false, sheets::FileTarget{}),
        effect_cell("compressor, every setting", RackEffectId::Compressor, true, sheets::FileTarget{}),
        sheet_cell("equaliser, bass +18 dB", SheetKind::Effect,
                   [](test::Harness&) {
                     sheets::EffectSheet sheet = effect(RackEffectId::Equalizer, false);
                     sheet.values[3] = 18;
                     return sheet;
                   }),
        effect_cell("room sound on a track", RackEffectId::Reverb, false,
                    sheets::InsertTarget{.track_id = 1, .insert_index = 0})}},
      {"export", {sheet_cell("session, without LAME", SheetKind::Export, session_export)}},
      {"batch", {sheet_cell("15 files", SheetKind::Batch, fifteen_files)}},
      {"info", {sheet_cell("with a cover", SheetKind::Info, with_cover)}},
  };
}

[[maybe_unused]] const bool registered = register_pages({.folder = "sheets-b", .rank = 20, .sheets = sheet_pages});

}  // namespace
}  // namespace ui::gallery
