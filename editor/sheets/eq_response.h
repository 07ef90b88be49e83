#pragma once

// The equaliser's response curve on the effect sheet: the gain of the current settings from
// 20 Hz towards 20 kHz on a logarithmic axis, ±24 dB over the half height less 4 px. Designed
// and evaluated anew on every repaint.

#include <optional>
#include <vector>

#include "dsp/effects/biquad.h"
#include "session/effect.h"
#include "ui/color.h"
#include "ui/geometry.h"
#include "ui/painter.h"

namespace sound_app::editor::sheets {

inline constexpr double kEqResponseRate = 48000;
inline constexpr float kEqCanvasHeight = 110;

struct EqCanvas {
  // The background at a quarter of its alpha, and the 0 dB line at full alpha.
  ui::Hsla background;
  ui::Hsla curve;
  // None when the values gave no equaliser setting: nothing is drawn.
  std::optional<session::Effect> settings;
};

// The frequency of point i of n: 20 × 1000^(i/n) Hz.
double eq_point_hz(std::size_t i, std::size_t n);
// The cascade's gain in dB at a frequency, at 48 kHz; 0 without sections.
double eq_gain_db(const session::Effect& settings, double hz);
// One point per pixel column (at least two) of the curve in `bounds`.
std::vector<ui::Point> eq_response_points(const session::Effect& settings, ui::Bounds bounds);

void draw_eq_response(const EqCanvas& canvas, ui::Bounds bounds, ui::Painter& painter);

}  // namespace sound_app::editor::sheets
