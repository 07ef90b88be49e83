#pragma once

// The track header column's pieces that stand on their own: the small one-letter switch of a
// header (mute, solo, automation) and the meter's fill for a level.

#include <cstdint>
#include <string>

#include "ui/color.h"
#include "ui/element.h"
#include "widgets/palette.h"

namespace sound_app::editor {

// The switch `name`-`index`: 28 × 24, the colour with a dark label while on, the lane colour
// with the muted label while off.
ui::Div track_header_control(std::string_view name, std::size_t index, const ui::UiPalette& theme, std::string label,
                             bool on, ui::Hsla colour);

// The share of the meter a linear level fills: -60 dB empty, 0 dB full; no level is empty.
float track_meter_fill(float level);

}  // namespace sound_app::editor
