// The effect, export, batch and info sheets over an empty window: the compressor in basic and
// full mode, the equaliser with 18 dB of bass, an insert of a session track, a session's export
// without the LAME library, fifteen batch files and a cover picture, at 1440 × 900 and the tallest
// of each also at the smallest window, in the seven languages and both appearances, under
// <build>/gallery/sheets-b/.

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
#include "editor/tests/gallery/sheet_cells.h"
#include "widgets/testing/gallery.h"

namespace ui::gallery {
namespace {

namespace sheets = sound_app::editor::sheets;
using sound_app::dsp::RackEffectId;

using sheet_cells::sheet_cell;
using sheet_cells::smallest_window_cell;
using sheets::testing::effect;
using sheets::testing::fifteen_files;
using sheets::testing::session_export;
using sheets::testing::with_cover;

Cell effect_cell(std::string caption, RackEffectId kind, bool show_all, sheets::EffectSheetTarget target) {
  return sheet_cell(std::move(caption), sheets::SheetKind::Effect,
                    [=](test::Harness&) { return effect(kind, show_all, target); });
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
                    sheets::InsertTarget{.track_id = 1, .insert_index = 0}),
        smallest_window_cell("compressor, every setting", SheetKind::Effect,
                             [](test::Harness&) { return effect(RackEffectId::Compressor, true); })}},
      {"export",
       {sheet_cell("session, without LAME", SheetKind::Export, session_export),
        smallest_window_cell("session, without LAME", SheetKind::Export, session_export)}},
      {"batch",
       {sheet_cell("15 files", SheetKind::Batch, fifteen_files),
        smallest_window_cell("15 files", SheetKind::Batch, fifteen_files)}},
      {"info",
       {sheet_cell("with a cover", SheetKind::Info, with_cover),
        smallest_window_cell("with a cover", SheetKind::Info, with_cover)}},
  };
}

[[maybe_unused]] const bool registered = register_pages({.folder = "sheets-b", .rank = 20, .sheets = sheet_pages});

}  // namespace
}  // namespace ui::gallery
