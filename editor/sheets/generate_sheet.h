#pragma once

// The generate sheet: a tone, noise, silence or phone tones to insert at the cursor of the active
// file. Its state as its controls set it, the change a control makes through the sheet's weak
// handle, and its view; "Insert" hands the values to the editor, which generates and checks.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "editor/sheets/sheet_requests.h"
#include "ui/app.h"
#include "ui/element.h"
#include "ui/kit/text_input.h"
#include "ui/view_context.h"

namespace sound_app::editor::sheets {

inline constexpr std::string_view kDefaultDigits = "0123456789";
inline constexpr float kDefaultFrequency = 440;
inline constexpr float kDefaultLevel = -12;
inline constexpr float kDefaultSeconds = 5;

struct GenerateSheet {
  std::weak_ptr<SheetStarter> editor;
  // The keys for "Phone tones", passed on as typed.
  ui::Entity<ui::kit::TextInputState> digits;
  // The options chosen in "generate-kind" (four), "generate-wave" (four), "generate-colour" (three).
  std::uint64_t kind = 0;
  std::uint64_t wave = 0;
  std::uint64_t colour = 0;
  // The value fields "generate-freq" (Hz), "generate-level" (dB), "generate-seconds" (s).
  float frequency = 0;
  float level = 0;
  float seconds = 0;
  std::size_t place = 0;

  // Each stores what its control gives, unchecked: the controls give only their own options
  // and values. A 64-bit value becomes the nearest 32-bit float.
  static void set_kind(GenerateSheet& sheet, std::uint64_t index);
  static void set_wave(GenerateSheet& sheet, std::uint64_t index);
  static void set_colour(GenerateSheet& sheet, std::uint64_t index);
  static void set_frequency(GenerateSheet& sheet, double hz);
  static void set_level(GenerateSheet& sheet, double db);
  static void set_seconds(GenerateSheet& sheet, double seconds);

  // Each kind shows its own rows; every field is kept across kinds.
  ui::AnyElement render(ui::ViewContext& cx, ui::Context<GenerateSheet>& self);
};

// A control's change: runs the setter on the sheet and marks it changed so that it draws again;
// a sheet that is gone stores and shows nothing.
void change_generate_sheet(const ui::WeakEntity<GenerateSheet>& sheet, void (*setter)(GenerateSheet&, std::uint64_t),
                           std::uint64_t index, ui::App& app);
void change_generate_sheet(const ui::WeakEntity<GenerateSheet>& sheet, void (*setter)(GenerateSheet&, double),
                           double value, ui::App& app);

}  // namespace sound_app::editor::sheets
