#pragma once

// Encoded pictures for tests of decoding: a uniform picture in a format the platform writes.

#include <cstdint>
#include <string_view>
#include <vector>

namespace ui::test {

struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// `format` is "png", "jpeg", "bmp", "gif" or another the platform's image writer knows; empty
// when it cannot write it.
std::vector<std::uint8_t> encoded_image(std::string_view format, int width, int height, Rgba8 fill);

}  // namespace ui::test
