#pragma once

// Resampling with a three-lobe Lanczos filter, separately along each axis, on premultiplied floats.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "widgets/logo/float_pixels.h"
#include "widgets/logo/logo_canvas.h"

namespace ui::logo {

// L(x) = 3 · sin(πx) · sin(πx / 3) / (πx)² inside (−3, 3), L(0) = 1, 0 outside.
double lanczos3(double x);

// The filter along one axis: for each output pixel, the input pixels it reads and their weights.
struct AxisTaps {
  struct Tap {
    std::uint32_t index;
    float weight;
  };
  std::vector<Tap> taps;
  // Output pixel i reads taps[starts[i]] up to taps[starts[i + 1]].
  std::vector<std::size_t> starts;
};

// Output pixel i is centred at input coordinate m = (i + 0.5 − shift) / scale and reads the input
// pixels within three lobes of width c = max(1, 1 / scale) around it, each weighted by
// L((j + 0.5 − m) / c) over the sum of all its weights; the taps that fall outside the input are
// dropped, so the outside counts as transparent. A pixel whose weights sum to almost nothing reads
// none.
AxisTaps lanczos_taps(std::uint32_t output_count, AxisFraming framing, std::uint32_t input_count);

// The horizontal pass over every source row, then the vertical pass.
FloatPixels resample(const FloatPixels& source, const AxisTaps& horizontal, const AxisTaps& vertical);

}  // namespace ui::logo
