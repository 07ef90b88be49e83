#pragma once

// Pixels as the brand logo filters them: premultiplied red, green, blue and alpha as floats from
// 0 to 255, row by row.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ui::logo {

struct FloatPixels {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<float> rgba;

  FloatPixels() = default;
  FloatPixels(std::uint32_t w, std::uint32_t h)
      : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0.0f) {}

  float* at(std::uint32_t x, std::uint32_t y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  const float* at(std::uint32_t x, std::uint32_t y) const {
    return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  }
};

}  // namespace ui::logo
