#pragma once

// Drawing SVG documents into pixels.

#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

#include "ui/error.h"
#include "ui/geometry.h"

namespace ui {

struct RgbaPixels {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> pixels;  // red, green, blue, alpha; premultiplied
};

// The document's own size in px: "svg could not be parsed", or "svg has no size" (of the kind
// `SvgHasNoSize`) for a document whose width or height is not positive.
[[nodiscard]] std::expected<Size, Error> svg_size(std::string_view svg);

// Draws the document into a transparent width × height bitmap: document coordinates are
// scaled by `scale`, then moved by `translate`. A bitmap that cannot be allocated gives
// "svg bitmap {w}x{h} does not fit in memory".
[[nodiscard]] std::expected<RgbaPixels, Error> rasterize_svg(std::string_view svg, std::uint32_t width,
                                                             std::uint32_t height, float scale, Point translate);

}  // namespace ui
