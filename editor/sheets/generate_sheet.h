#pragma once

// The generate sheet's state as its controls set it, and the change a control makes through
// the sheet's weak handle.

#include <cstdint>

#include "ui/app.h"

namespace sound_app::editor::sheets {

struct GenerateSheet {
  // The options chosen in "generate-kind" (four), "generate-wave" (four), "generate-colour" (three).
  std::uint64_t kind = 0;
  std::uint64_t wave = 0;
  std::uint64_t colour = 0;
  // The value fields "generate-freq" (Hz), "generate-level" (dB), "generate-seconds" (s).
  float frequency = 0;
  float level = 0;
  float seconds = 0;

  // Each stores what its control gives, unchecked: the controls give only their own options
  // and values. A 64-bit value becomes the nearest 32-bit float.
  static void set_kind(GenerateSheet& sheet, std::uint64_t index);
  static void set_wave(GenerateSheet& sheet, std::uint64_t index);
  static void set_colour(GenerateSheet& sheet, std::uint64_t index);
  static void set_frequency(GenerateSheet& sheet, double hz);
  static void set_level(GenerateSheet& sheet, double db);
  static void set_seconds(GenerateSheet& sheet, double seconds);
};

// A control's change: runs the setter on the sheet and marks it changed so that it draws again;
// a sheet that is gone stores and shows nothing.
void change_generate_sheet(const ui::WeakEntity<GenerateSheet>& sheet, void (*setter)(GenerateSheet&, std::uint64_t),
                           std::uint64_t index, ui::App& app);
void change_generate_sheet(const ui::WeakEntity<GenerateSheet>& sheet, void (*setter)(GenerateSheet&, double),
                           double value, ui::App& app);

}  // namespace sound_app::editor::sheets
