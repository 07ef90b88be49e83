/*
 * Turns resampled floats into the bytes of an image. The steps depend on their order: sharpen
 * needs the unrounded floats, to_premultiplied_bytes rounds and limits them, and to_straight_bgra
 * divides the alpha back out. That last step works in place and expects premultiplied red first,
 * so it may run only once on a buffer.
 */
#include "widgets/logo/logo_finish.h"

#include <algorithm>
#include <utility>

#include "base/saturating.h"

namespace ui::logo {
namespace {

// One pass of the 0.25, 0.5, 0.25 blur along rows or along columns.
void blur_along(FloatPixels& image, bool columns) {
  // Reads from a copy, because the pixel before has already been overwritten when the next one
  // needs its old value.
  const std::vector<float> source = image.rgba;
  // In an image 10 px wide a row is 40 floats: along rows the step is 4 and lines lie 40 apart,
  // along columns the other way round.
  const std::size_t row = std::size_t{image.width} * 4;
  const std::size_t step = columns ? row : 4;       // from a pixel to the next along the line
  const std::size_t line_step = columns ? 4 : row;  // from a line to the next
  const std::uint32_t lines = columns ? image.width : image.height;
  const std::uint32_t length = columns ? image.height : image.width;
  for (std::uint32_t line = 0; line < lines; ++line) {
    const std::size_t start = line * line_step;
    for (std::uint32_t i = 0; i < length; ++i) {
      const std::size_t here = start + i * step;
      const std::size_t before = i == 0 ? here : here - step;
      const std::size_t after = i + 1 == length ? here : here + step;
      for (std::size_t c = 0; c < 4; ++c) {
        image.rgba[here + c] = 0.25f * source[before + c] + 0.5f * source[here + c] + 0.25f * source[after + c];
      }
    }
  }
}

}  // namespace

float sharpening_strength(std::uint32_t pixel_size) {
  if (pixel_size <= 20) return 0.6f;
  if (pixel_size <= 32) return 0.4f;
  return 0;
}

void sharpen(FloatPixels& image, float strength) {
  FloatPixels blurred = image;
  blur_along(blurred, false);
  blur_along(blurred, true);
  for (std::size_t k = 0; k < image.rgba.size(); ++k) {
    // At strength 0.6 a value of 200 over a blurred 180 becomes 212; in an even area the
    // difference is 0 and nothing changes.
    image.rgba[k] += strength * (image.rgba[k] - blurred.rgba[k]);
  }
}

std::vector<std::uint8_t> to_premultiplied_bytes(const FloatPixels& image) {
  std::vector<std::uint8_t> bytes(image.rgba.size());
  for (std::size_t p = 0; p < bytes.size(); p += 4) {
    const std::uint8_t alpha = base::saturating_round<std::uint8_t>(image.rgba[p + 3]);
    // Filtering and sharpening can lift a colour above its alpha, which a premultiplied pixel
    // cannot have: 130.2 with alpha 127.6 becomes 128 for both.
    for (int c = 0; c < 3; ++c) bytes[p + c] = std::min(base::saturating_round<std::uint8_t>(image.rgba[p + c]), alpha);
    bytes[p + 3] = alpha;
  }
  return bytes;
}

void to_straight_bgra(std::span<std::uint8_t> pixels) {
  for (std::size_t p = 0; p + 3 < pixels.size(); p += 4) {
    std::uint8_t* px = &pixels[p];
    const unsigned alpha = px[3];
    // At 255 both forms are equal, and 0 is answered apart to avoid dividing by it. A colour of 64
    // with alpha 128 gives (510 × 64 + 128) / 256 = 128.
    if (alpha != 255) {
      for (int c = 0; c < 3; ++c) {
        // floor(c · 255 / a + 0.5) in whole numbers.
        px[c] = alpha == 0 ? 0 : static_cast<std::uint8_t>(std::min(255u, (510u * px[c] + alpha) / (2 * alpha)));
      }
    }
    std::swap(px[0], px[2]);
  }
}

}  // namespace ui::logo
