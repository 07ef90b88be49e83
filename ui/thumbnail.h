#pragma once

// Small pictures from bytes for the start screen, the learn panel and the file info sheet:
// oversized or unusual input refused, large pictures shrunk to fit 480 × 480.

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "ui/geometry.h"
#include "ui/image.h"

namespace ui {

inline constexpr std::size_t kThumbnailInputLimit = 16 * 1024 * 1024;
inline constexpr std::uint32_t kThumbnailSide = 480;

// A PNG or JPEG of at most 16 MiB, 8192 × 8192 pixels and 256 MiB of decoded pixels, shrunk by
// area averaging to fit 480 × 480 when it is larger; none otherwise. Safe on any thread.
std::optional<Image> thumbnail_image_from_bytes(std::span<const std::uint8_t> bytes);

// The size that fits `width` × `height` into 480 × 480 with its aspect kept, each side rounded and
// at least 1; the size itself when it fits already.
std::pair<std::uint32_t, std::uint32_t> thumbnail_size(std::uint32_t width, std::uint32_t height);

// BGRA pixels shrunk to `to_width` × `to_height` (no larger than the source): each new pixel the
// mean of the source pixels its area covers, in part where it covers them in part.
std::vector<std::uint8_t> shrink_by_area(std::span<const std::uint8_t> bgra, std::uint32_t width, std::uint32_t height,
                                         std::uint32_t to_width, std::uint32_t to_height);

// Where a picture of size `picture` lies when it fills `box` with cover fit: scaled by one factor
// until it covers the box, centred on it, so that the overhang is cut evenly. The box itself for
// an empty picture.
Bounds cover_bounds(Size picture, Bounds box);

}  // namespace ui
