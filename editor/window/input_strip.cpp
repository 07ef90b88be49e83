/*
 * Turns linear input peaks into a row of bars in two steps. One function copies the tail of the
 * levels, so that the caller holds them apart from their source; the other, at paint time, picks
 * as many of the newest as fit the width. Neither keeps anything between calls.
 */
#include "editor/window/input_strip.h"

#include <algorithm>
#include <cmath>

namespace sound_app::editor {
namespace {

constexpr float kBarPitch = 4;
constexpr float kBarWidth = 3;

// 0 at -60 dB and below, 1 at 0 dB and above; what is no number counts as silence.
float bar_level(float level) {
  // The negated test also catches NaN, which fails any comparison.
  if (!(level > 0)) return 0;
  return std::clamp((20.0f * std::log10(level) + 60.0f) / 60.0f, 0.0f, 1.0f);
}

}  // namespace

std::vector<float> newest_input_levels(std::span<const float> levels) {
  const std::size_t count = std::min(levels.size(), kInputStripLevels);
  const auto newest = levels.last(count);
  return {newest.begin(), newest.end()};
}

void draw_input_strip(ui::Bounds bounds, std::span<const float> levels, const InputStripColours& colours,
                      ui::Painter& painter) {
  const float x = bounds.left();
  const float y = bounds.top();
  const float w = bounds.size.width;
  const float h = bounds.size.height;
  const float middle = y + h / 2;
  painter.fill_rect(bounds, ui::Corners<float>::all(0), colours.background);
  painter.fill_rect({{x, middle}, {w, 1}}, ui::Corners<float>::all(0), colours.centre_line);
  // A width of 103 gives 25 bars; the test keeps a negative width out of the unsigned cast.
  const std::size_t most = w > 0 ? static_cast<std::size_t>(std::floor(w * 0.25f)) : 0;
  const std::size_t shown = std::min(most, levels.size());
  const float reach = std::max(0.8f * h, 20.0f) * 0.5f;
  const auto newest = levels.last(shown);
  std::vector<ui::Bounds> bars(shown);
  for (std::size_t i = 0; i < shown; ++i) {
    // Silence still draws a bar 2 px high.
    const float half = std::max(1.0f, bar_level(newest[i]) * reach);
    bars[i] = {{x + kBarPitch * static_cast<float>(i), middle - half}, {kBarWidth, 2 * half}};
  }
  painter.fill_rects(bars, ui::Corners<float>::all(1.5f), colours.bar);
}

}  // namespace sound_app::editor
