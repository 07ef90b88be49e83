#pragma once

// The live input strip laid over a single file's document area while a take records into a new
// file: one bar per 4 px for the newest input levels, the oldest leftmost, about a centre line.

#include <cstddef>
#include <span>
#include <vector>

#include "ui/color.h"
#include "ui/geometry.h"
#include "ui/painter.h"

namespace sound_app::editor {

// The most levels a frame copies for the strip.
inline constexpr std::size_t kInputStripLevels = 4096;

struct InputStripColours {
  ui::Hsla background;
  ui::Hsla centre_line;
  ui::Hsla bar;
};

// The newest `kInputStripLevels` of `levels` (all when there are fewer), newest last.
std::vector<float> newest_input_levels(std::span<const float> levels);

// Paints the strip into `bounds`; `levels` are linear peaks, newest last.
void draw_input_strip(ui::Bounds bounds, std::span<const float> levels, const InputStripColours& colours,
                      ui::Painter& painter);

}  // namespace sound_app::editor
