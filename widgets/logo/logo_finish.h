#pragma once

// The last steps of a logo bitmap: sharpening very small sizes, eight bits per channel, and the
// framework's straight-alpha blue-green-red-alpha order.

#include <cstdint>
#include <span>
#include <vector>

#include "widgets/logo/float_pixels.h"

namespace ui::logo {

// 0.6 for pixel sizes up to 20, 0.4 from 21 to 32, none above.
float sharpening_strength(std::uint32_t pixel_size);

// Each channel becomes v + strength × (v − blurred v), the blur weighing each pixel and its two
// neighbours 0.25, 0.5, 0.25 along rows and then columns, the edge pixel repeated beyond the border.
void sharpen(FloatPixels& image, float strength);

// Each channel rounded half away from zero into 0..255, colour limited to the pixel's alpha:
// premultiplied red, green, blue, alpha bytes.
std::vector<std::uint8_t> to_premultiplied_bytes(const FloatPixels& image);

// Premultiplied red, green, blue, alpha bytes become straight blue, green, red, alpha in place: a
// colour channel c of a pixel with alpha a < 255 becomes floor(c ÷ (a ÷ 255) + 0.5), at most 255,
// and a fully transparent pixel all zeros.
void to_straight_bgra(std::span<std::uint8_t> pixels);

}  // namespace ui::logo
