#pragma once

// The logo drawn once into a 1024 × 1024 canvas, the box its visible body takes, and how a bitmap
// of some size is cut from it: a full tile by its content box, any other logo by the whole canvas.

#include <cstdint>
#include <expected>
#include <string>

#include "ui/svg.h"
#include "widgets/logo/float_pixels.h"

namespace ui::logo {

inline constexpr std::uint32_t kCanvasSize = 1024;

// The smallest box holding every pixel whose alpha is 128 or more; `x1` and `y1` lie one past it.
struct ContentBox {
  std::uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::uint32_t width() const { return x1 - x0; }
  std::uint32_t height() const { return y1 - y0; }
  friend bool operator==(const ContentBox&, const ContentBox&) = default;
};

struct Canvas {
  FloatPixels pixels;
  ContentBox content;
};

// The canvas from the renderer's premultiplied drawing; "the logo is empty" when no pixel
// reaches an alpha of 128.
[[nodiscard]] std::expected<Canvas, std::string> make_canvas(const RgbaPixels& drawn);

// One axis of the mapping from canvas to output: output = canvas × scale + shift.
struct AxisFraming {
  double scale = 1;
  double shift = 0;
  friend bool operator==(const AxisFraming&, const AxisFraming&) = default;
};

struct Framing {
  AxisFraming x, y;
  friend bool operator==(const Framing&, const Framing&) = default;
};

// Whether the logo is a full tile: a content box of at least 90 % of the canvas each way, opaque
// at its centre and at 3 % and 97 % across both middle lines.
bool is_full_tile(const Canvas& canvas);

// A full tile's content box stretched onto the output square; any other logo's whole canvas.
Framing frame_logo(const Canvas& canvas, std::uint32_t pixel_size);

}  // namespace ui::logo
