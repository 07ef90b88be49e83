#pragma once

// The document areas' colours, taken from the widget palette of the current appearance, and
// the colour word that tile images are keyed and painted with.

#include <cstdint>

#include "ui/color.h"
#include "widgets/palette.h"

namespace sound_app::editor {

struct AreaColours {
  ui::Hsla canvas;
  ui::Hsla primary;
  ui::Hsla primary_foreground;
  ui::Hsla primary_soft;
  ui::Hsla selection_ring;
  ui::Hsla ruler_background;
  ui::Hsla lane_background;
  ui::Hsla separator;
  ui::Hsla tick;
  ui::Hsla clip_text;
  ui::Hsla muted_text;
  ui::Hsla fade_fill;
  ui::Hsla faint;
  ui::Hsla missing_text;
  ui::Hsla recording;
};

AreaColours area_colours(const ui::UiPalette& palette);

// Red in bits 0-7, green 8-15, blue 16-23, alpha 24-31; each component × 255 rounded half away
// from zero and held to 0 … 255 (NaN as 0).
std::uint32_t colour_word(ui::Hsla colour);

// The waveform of channels in the selection: #22a55a, opaque.
inline constexpr std::uint32_t kWaveGreenWord = 0xff5aa522u;

}  // namespace sound_app::editor
