/*
 * Makes images from pixel buffers: both public factories go through one check of size against byte
 * count, and only a buffer that passes gets an id and becomes shared, immutable data. A refused
 * buffer comes back as a BadImage error.
 */
#include "ui/image.h"

#include <atomic>
#include <limits>
#include <string>

#include <fmt/format.h>

namespace ui {
namespace {

// Digits are taken from the lowest up and put in front; the do-while makes zero read "0" instead
// of an empty text.
std::string decimal(unsigned __int128 v) {
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  } while (v != 0);
  return digits;
}

}  // namespace

std::expected<Image, Error> Image::from_bgra(std::uint32_t width, std::uint32_t height,
                                             std::vector<std::uint8_t> pixels) {
  return make(width, height, PixelBytes(pixels.begin(), pixels.end()), false);
}

std::expected<Image, Error> Image::from_premultiplied_bgra(std::uint32_t width, std::uint32_t height,
                                                           PixelBytes pixels) {
  return make(width, height, std::move(pixels), true);
}

std::expected<Image, Error> Image::make(std::uint32_t width, std::uint32_t height, PixelBytes pixels,
                                        bool premultiplied) {
  // Widened before multiplying: two 32-bit sides times 4 can reach almost 2^66, which would wrap
  // in 64 bits and could match a small buffer.
  const unsigned __int128 needed = static_cast<unsigned __int128>(width) * height * 4;
  const bool fits = needed <= std::numeric_limits<std::size_t>::max() / 2;
  if (width == 0 || height == 0 || !fits || needed != pixels.size()) {
    return std::unexpected(Error{Error::Kind::BadImage,
                                 fmt::format("image {}x{} needs {} bytes, got {}", width, height,
                                             decimal(needed), pixels.size())});
  }
  static std::atomic<std::uint64_t> next_id{0};
  return Image(std::make_shared<const Data>(Data{++next_id, width, height, std::move(pixels), premultiplied}));
}

}  // namespace ui
