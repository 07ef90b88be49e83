// Each of the first sheet dialogs over an empty 1440 × 900 window, caches warm: the frame built,
// laid out and painted into a QImage on the main thread. Each must stay within a tenth of a
// 60 Hz frame (1.7 ms); `of_a_60Hz_frame` is its share of one. The first two rows are what every
// sheet's frame costs besides its content: the window alone, and an empty sheet over it.

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/sheets/clip_time_sheet.h"
#include "editor/sheets/convert_sheet.h"
#include "editor/sheets/generate_sheet.h"
#include "editor/sheets/name_sheet.h"
#include "editor/sheets/new_file_sheet.h"
#include "editor/sheets/new_session_sheet.h"
#include "editor/sheets/sheet_host.h"
#include "editor/tests/sheet_frame_bench.h"
#include "ui/kit/layers.h"
#include "ui/window.h"

namespace {

using namespace ui;
namespace sheets = sound_app::editor::sheets;


Entity<kit::TextInputState> text_field(Window& window, App& app, std::string text) {
  auto state = app.new_entity<kit::TextInputState>(FocusHandle::make(true));
  ViewContext cx(window, app);
  state.update(app, [&](kit::TextInputState& s, auto&) { s.set_text(std::move(text), cx); });
  return state;
}

sheets::GenerateSheet generate(Window& window, App& app, std::uint64_t kind) {
  sheets::GenerateSheet sheet;
  sheet.digits = text_field(window, app, std::string(sheets::kDefaultDigits));
  sheet.kind = kind;
  sheet.frequency = sheets::kDefaultFrequency;
  sheet.level = sheets::kDefaultLevel;
  sheet.seconds = sheets::kDefaultSeconds;
  return sheet;
}

// Opens one sheet over the window.
using Opener = std::function<void(Window&, App&)>;

template <typename Sheet>
Opener opener(sheets::SheetKind kind, std::function<Sheet(Window&, App&)> make) {
  return [kind, make](Window& window, App& app) {
    sheets::show_sheet(window, app.new_entity<Sheet>(make(window, app)), kind);
  };
}

struct Case {
  const char* name;
  Opener open;
};

const std::vector<Case>& cases() {
  using sheets::SheetKind;
  static const std::vector<Case> all = {
      {"no sheet (the window alone)", [](Window&, App&) {}},
      {"an empty sheet (the kit's layer alone)",
       [](Window& window, App&) {
         kit::push_sheet(window, [](ViewContext&) { return div().into_any_element(); }, 460);
       }},
      {"new-file",
       opener<sheets::NewFileSheet>(SheetKind::NewFile, [](Window&, App&) { return sheets::NewFileSheet{}; })},
      {"new-session", opener<sheets::NewSessionSheet>(SheetKind::NewSession, [](Window&, App&) {
         sheets::NewSessionSheet sheet;
         sheet.podcast = false;
         return sheet;
       })},
      {"convert",
       opener<sheets::ConvertSheet>(SheetKind::Convert, [](Window&, App&) { return sheets::ConvertSheet{}; })},
      {"name", opener<sheets::NameSheet>(SheetKind::Name, [](Window& w, App& a) {
         return sheets::NameSheet{.kind = sheets::NameKind::Track,
                                  .target = 0,
                                  .editor = {},
                                  .input = text_field(w, a, std::string(sheets::kNameChars, 'n')),
                                  .marker = {},
                                  .place = 0};
       })},
      {"generate-tone",
       opener<sheets::GenerateSheet>(SheetKind::Generate, [](Window& w, App& a) { return generate(w, a, 0); })},
      {"generate-phone-tones",
       opener<sheets::GenerateSheet>(SheetKind::Generate, [](Window& w, App& a) { return generate(w, a, 3); })},
      {"clip-time",
       opener<sheets::ClipTimeSheet>(SheetKind::ClipTime, [](Window&, App&) { return sheets::ClipTimeSheet{}; })},
  };
  return all;
}

void BM_SheetWarmFrame(benchmark::State& state) {
  const Case& sheet = cases()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(sheet.name);
  sound_app::editor::testing::time_sheet_frames(state, sheet.open);
}
BENCHMARK(BM_SheetWarmFrame)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

}  // namespace
