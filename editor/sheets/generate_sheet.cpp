/*
 * Carries a control's new value into the sheet's state. Both public overloads lead to one
 * template, which reaches the sheet through its weak handle, runs the given setter and then
 * notifies. The setters are static members so that they can be passed as plain function pointers.
 */
#include "editor/sheets/generate_sheet.h"

namespace sound_app::editor::sheets {
namespace {

// V is deduced from the setter and the value together, so the two types must match exactly; the
// overloads below settle it as a 64-bit index or a double.
template <typename V>
void change(const ui::WeakEntity<GenerateSheet>& sheet, void (*setter)(GenerateSheet&, V), V value, ui::App& app) {
  (void)sheet.update(app, [&](GenerateSheet& state, ui::Context<GenerateSheet>& cx) {
    setter(state, value);
    cx.notify();
  });
}

}  // namespace

void GenerateSheet::set_kind(GenerateSheet& sheet, std::uint64_t index) { sheet.kind = index; }
void GenerateSheet::set_wave(GenerateSheet& sheet, std::uint64_t index) { sheet.wave = index; }
void GenerateSheet::set_colour(GenerateSheet& sheet, std::uint64_t index) { sheet.colour = index; }
void GenerateSheet::set_frequency(GenerateSheet& sheet, double hz) { sheet.frequency = static_cast<float>(hz); }
void GenerateSheet::set_level(GenerateSheet& sheet, double db) { sheet.level = static_cast<float>(db); }
void GenerateSheet::set_seconds(GenerateSheet& sheet, double seconds) { sheet.seconds = static_cast<float>(seconds); }

void change_generate_sheet(const ui::WeakEntity<GenerateSheet>& sheet, void (*setter)(GenerateSheet&, std::uint64_t),
                           std::uint64_t index, ui::App& app) {
  change(sheet, setter, index, app);
}

void change_generate_sheet(const ui::WeakEntity<GenerateSheet>& sheet, void (*setter)(GenerateSheet&, double),
                           double value, ui::App& app) {
  change(sheet, setter, value, app);
}

}  // namespace sound_app::editor::sheets
