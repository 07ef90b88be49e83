/*
 * Copies the drawn logo into floats while finding the box of its visible body, then decides how
 * that canvas maps onto an output square. make_canvas comes first, as it assures a box at least
 * one pixel wide and high, by which frame_logo divides. The two axes are scaled separately, so a
 * tile's box that is not quite square still fills the square.
 */
#include "widgets/logo/logo_canvas.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ui::logo {
namespace {

constexpr std::uint8_t kBodyAlpha = 128;
constexpr double kFullTileShare = 0.9;
constexpr double kOpaque = 0.99;

bool opaque_at(const Canvas& canvas, double x, double y) {
  // The point must lie inside the canvas; it is cut down to the pixel holding it. Since 0.99 × 255
  // is 252.45, an alpha of 253 is the lowest that passes.
  const auto px = static_cast<std::uint32_t>(std::floor(x));
  const auto py = static_cast<std::uint32_t>(std::floor(y));
  return canvas.pixels.at(px, py)[3] / 255.0 > kOpaque;
}

}  // namespace

std::expected<Canvas, std::string> make_canvas(const RgbaPixels& drawn) {
  Canvas canvas{FloatPixels(drawn.width, drawn.height), {}};
  // Starts inside out, so the first visible pixel sets all four sides. An x1 still 0 after the
  // loops means that none was found.
  ContentBox box{drawn.width, drawn.height, 0, 0};
  for (std::uint32_t y = 0; y < drawn.height; ++y) {
    for (std::uint32_t x = 0; x < drawn.width; ++x) {
      const std::size_t offset = (static_cast<std::size_t>(y) * drawn.width + x) * 4;
      float* out = canvas.pixels.at(x, y);
      for (int channel = 0; channel < 4; ++channel) out[channel] = drawn.pixels[offset + channel];
      if (drawn.pixels[offset + 3] >= kBodyAlpha) {
        box.x0 = std::min(box.x0, x);
        box.y0 = std::min(box.y0, y);
        box.x1 = std::max(box.x1, x + 1);
        box.y1 = std::max(box.y1, y + 1);
      }
    }
  }
  if (box.x1 == 0) return std::unexpected(std::string("the logo is empty"));
  canvas.content = box;
  return canvas;
}

bool is_full_tile(const Canvas& canvas) {
  const ContentBox& box = canvas.content;
  const double w = box.width();
  const double h = box.height();
  if (w < kFullTileShare * canvas.pixels.width || h < kFullTileShare * canvas.pixels.height) return false;
  const double mid_x = box.x0 + 0.5 * w;
  const double mid_y = box.y0 + 0.5 * h;
  // Probing only the middle lines lets a tile with rounded corners pass. A box from 32 to 992 is
  // 960 wide, above the needed 921.6, and is probed at x = 60.8, 512 and 963.2.
  const std::array<std::array<double, 2>, 5> probes{{
      {mid_x, mid_y},
      {box.x0 + 0.03 * w, mid_y},
      {box.x0 + 0.97 * w, mid_y},
      {mid_x, box.y0 + 0.03 * h},
      {mid_x, box.y0 + 0.97 * h},
  }};
  return std::ranges::all_of(probes, [&](const auto& p) { return opaque_at(canvas, p[0], p[1]); });
}

Framing frame_logo(const Canvas& canvas, std::uint32_t pixel_size) {
  const double n = pixel_size;
  if (!is_full_tile(canvas)) {
    const AxisFraming whole{n / canvas.pixels.width, 0};
    return {whole, whole};
  }
  const ContentBox& box = canvas.content;
  auto stretch = [n](std::uint32_t start, std::uint32_t length) {
    const double scale = n / length;
    // Maps the box's start to 0 and its end to n: start 32, length 960 and n = 48 give scale 0.05
    // and shift −1.6, so 992 lands on 49.6 − 1.6 = 48.
    return AxisFraming{scale, -static_cast<double>(start) * scale};
  };
  return {stretch(box.x0, box.width()), stretch(box.y0, box.height())};
}

}  // namespace ui::logo
