// The first sheet dialogs over an empty window: new file, new session with the template on and
// off, convert at a rate off its list, the name sheet of each kind holding 200 characters, each
// kind of the generate sheet, and clip time, at 1440 × 900 and each sheet also at the smallest
// window, in the seven languages and both appearances, under <build>/gallery/sheets-a/.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor/sheets/clip_time_sheet.h"
#include "editor/sheets/convert_sheet.h"
#include "editor/sheets/generate_sheet.h"
#include "editor/sheets/name_sheet.h"
#include "editor/sheets/new_file_sheet.h"
#include "editor/sheets/new_session_sheet.h"
#include "editor/sheets/sheet_host.h"
#include "editor/tests/gallery/sheet_cells.h"
#include "widgets/testing/gallery.h"

namespace ui::gallery {
namespace {

namespace sheets = sound_app::editor::sheets;

using sheet_cells::sheet_cell;
using sheet_cells::smallest_window_cell;

using sheets::testing::generate;
using sheets::testing::long_name;

// The harness goes unused because the sheet is shown with the values its members start with; the
// parameter is there so that every maker has the signature the cells call.
sheets::NewFileSheet new_file(test::Harness&) { return {}; }

sheets::ClipTimeSheet clip_time(test::Harness&) { return {}; }

// Only podcast is changed. The 4 tracks named in the caption are not set here, so they rest on the
// sheet's own starting values, and a change there has to be followed in the captions below.
sheets::NewSessionSheet template_off(test::Harness&) {
  sheets::NewSessionSheet sheet;
  sheet.podcast = false;
  return sheet;
}

// The rate of 50000 Hz is picked because the sheet's list does not hold it, so the cell shows how
// an unlisted value is displayed.
sheets::ConvertSheet off_the_list(test::Harness&) {
  // No editor is attached, which is enough for drawing the sheet. The designated names have to
  // stay in the order ConvertSheet declares them.
  return {.editor = {}, .channels = 2, .sample_rate = 50000, .place = 0};
}

// Each entry is a sheet's name followed by its cells. A smallest-window cell repeats the maker and
// caption of a normal cell, so the two pictures differ by the window alone.
std::vector<Sheet> sheet_pages() {
  using sheets::SheetKind;
  // Makers that need an argument are wrapped in lambdas which fix it: generate takes the kind as a
  // number, 0 for tone, 1 for noise, 2 for silence and 3 for phone tones, as the captions say.
  return {
      {"new-file",
       {sheet_cell("48 kHz, stereo", SheetKind::NewFile, new_file),
        smallest_window_cell("48 kHz, stereo", SheetKind::NewFile, new_file)}},
      {"new-session",
       {sheet_cell("template on", SheetKind::NewSession, [](test::Harness&) { return sheets::NewSessionSheet{}; }),
        sheet_cell("template off, 4 tracks", SheetKind::NewSession, template_off),
        smallest_window_cell("template off, 4 tracks", SheetKind::NewSession, template_off)}},
      {"convert",
       {sheet_cell("at 50000 Hz, stereo", SheetKind::Convert, off_the_list),
        smallest_window_cell("at 50000 Hz, stereo", SheetKind::Convert, off_the_list)}},
      {"name",
       {sheet_cell("track, 200 characters", SheetKind::Name,
                   [](test::Harness& h) { return long_name(h, sheets::NameKind::Track); }),
        sheet_cell("marker, 200 characters", SheetKind::Name,
                   [](test::Harness& h) { return long_name(h, sheets::NameKind::Marker); }),
        sheet_cell("favourite, 200 characters", SheetKind::Name,
                   [](test::Harness& h) { return long_name(h, sheets::NameKind::Favourite); }),
        smallest_window_cell("marker, 200 characters", SheetKind::Name,
                             [](test::Harness& h) { return long_name(h, sheets::NameKind::Marker); })}},
      {"generate",
       {sheet_cell("tone", SheetKind::Generate, [](test::Harness& h) { return generate(h, 0); }),
        sheet_cell("noise", SheetKind::Generate, [](test::Harness& h) { return generate(h, 1); }),
        sheet_cell("silence", SheetKind::Generate, [](test::Harness& h) { return generate(h, 2); }),
        sheet_cell("phone tones", SheetKind::Generate, [](test::Harness& h) { return generate(h, 3); }),
        smallest_window_cell("tone", SheetKind::Generate, [](test::Harness& h) { return generate(h, 0); })}},
      {"clip-time",
       {sheet_cell("natural length", SheetKind::ClipTime, clip_time),
        smallest_window_cell("natural length", SheetKind::ClipTime, clip_time)}},
  };
}

// The call runs while static objects are initialised, which is how the pages get registered
// without anyone naming this code. The bool only gives the call a place to stand and is not read
// again.
[[maybe_unused]] const bool registered = register_pages({.folder = "sheets-a", .rank = 10, .sheets = sheet_pages});

}  // namespace
}  // namespace ui::gallery
