#pragma once

// Decoding pictures that come as bytes (stored previews, illustrations, covers) into images.

#include <cstdint>
#include <optional>
#include <span>

#include "ui/image.h"

namespace ui {

struct ImageDecodeLimits {
  std::uint32_t max_width = 0;
  std::uint32_t max_height = 0;
  std::uint64_t max_pixel_bytes = 0;  // of the decoded picture, four bytes a pixel
};

// A PNG or a JPEG, recognised by its first bytes whatever else it claims to be, decoded at its
// own size into straight-alpha BGRA (opaque where it has no alpha), as a new image. None for any
// other format, for a picture whose header exceeds `limits` (checked before any pixel is decoded
// or any pixel memory is taken) and for a damaged picture.
std::optional<Image> decode_png_or_jpeg(std::span<const std::uint8_t> bytes, const ImageDecodeLimits& limits);

}  // namespace ui
