#pragma once

// The Analysis page's spectrum: a filled curve of the bins' levels over a logarithmic frequency
// axis from 20 Hz to the Nyquist frequency, with guide lines at 100 Hz, 1 kHz and 10 kHz.

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/color.h"
#include "ui/geometry.h"
#include "ui/painter.h"

namespace sound_app::editor::panels {

struct SpectrumCurve {
  std::shared_ptr<const std::vector<float>> levels_db;  // bins from 0 Hz to the Nyquist frequency
  ui::Hsla line;
  ui::Hsla fill;
  std::uint32_t sample_rate = 0;
};

// The curve's outline: from the bottom-left corner, one point per whole pixel column, then the
// bottom-right corner. A level of 0 dB reaches the top edge; -100 dB, less, or not a number lies
// on the bottom edge.
std::vector<ui::Point> spectrum_outline(const SpectrumCurve& curve, ui::Bounds bounds);
void paint_spectrum_curve(const SpectrumCurve& curve, ui::Bounds bounds, ui::Painter& painter);

}  // namespace sound_app::editor::panels
