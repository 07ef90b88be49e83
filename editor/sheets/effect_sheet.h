#pragma once

// The effect sheet: one effect of the rack set up, then previewed, kept in the rack or applied to
// a single file, or, for an insert of a session track, written into the insert live with every
// change. The sheet keeps its values; the editor does the work.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "dsp/rack/rack_effect_id.h"
#include "dsp/rack/rack_item.h"
#include "editor/sheets/sheet_requests.h"
#include "ui/app.h"
#include "ui/element.h"
#include "ui/view_context.h"

namespace sound_app::editor::sheets {

// A single file's sheet, with the rack item its values came from (none: the kind's defaults).
struct FileTarget {
  std::optional<RackOrigin> origin;
};

// One insert of a session track.
struct InsertTarget {
  std::uint64_t track_id = 0;
  std::size_t insert_index = 0;
};

using EffectSheetTarget = std::variant<FileTarget, InsertTarget>;

// The loudness presets of the match-loudness sheet, in button order.
struct LoudnessPreset {
  float lufs = 0;
  float peak_db = 0;
};
inline constexpr std::array<LoudnessPreset, 5> kLoudnessPresets{
    {{-14, -1}, {-16, -1}, {-23, -1}, {-24, -2}, {-19, -3}}};

struct EffectSheet {
  EffectSheetTarget target;
  // One value per parameter of `kind`, in table order.
  std::vector<float> values;
  // The length of the active tab's learnt noise profile when the sheet opened.
  std::optional<float> noise_seconds;
  std::weak_ptr<SheetStarter> editor;
  // The Preview button was last clicked to start.
  bool previewing = false;
  bool has_selection = false;
  bool show_all = false;
  dsp::RackEffectId kind = dsp::RackEffectId::NoiseReduction;
  std::size_t place = 0;

  // Fits the value to parameter `index` (no parameter: nothing) and, for an insert, hands the
  // new effect to the editor.
  void set_param(std::size_t index, float value, ui::App& app);
  // Every parameter back to its default, one set_param each.
  void reset(ui::App& app);
  void apply_loudness_preset(float lufs, float peak_db, ui::App& app);
  void set_previewing(bool on) { previewing = on; }
  void show_all_settings() { show_all = true; }

  // The sheet's kind, switched on, with its values normalised.
  dsp::RackItem item() const;
  bool file_mode() const { return std::holds_alternative<FileTarget>(target); }

  ui::AnyElement render(ui::ViewContext& cx, ui::Context<EffectSheet>& self);
};

}  // namespace sound_app::editor::sheets
