#pragma once

// Shared images: BGRA pixels (blue, green, red, alpha per pixel), made once and drawn by any
// number of image elements and canvases. The colour is straight or premultiplied by alpha.

#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ui/error.h"

namespace ui {

class Image {
 public:
  // Refused with "image {w}x{h} needs {n} bytes, got {m}" when the buffer does not hold
  // exactly width × height × 4 bytes, or when the size is zero or overflows.
  [[nodiscard]] static std::expected<Image, Error> from_bgra(std::uint32_t width, std::uint32_t height,
                                                             std::vector<std::uint8_t> pixels);
  // The same for pixels whose colour is already multiplied by their alpha; the buffer becomes
  // the image's without a copy.
  [[nodiscard]] static std::expected<Image, Error> from_premultiplied_bgra(std::uint32_t width,
                                                                           std::uint32_t height,
                                                                           std::vector<std::uint8_t> pixels);

  std::uint32_t width() const { return data_->width; }
  std::uint32_t height() const { return data_->height; }
  std::span<const std::uint8_t> bgra() const { return data_->pixels; }
  bool premultiplied() const { return data_->premultiplied; }
  // Identifies the image for caches; equal for copies of one image.
  std::uint64_t id() const { return data_->id; }
  friend bool operator==(const Image& a, const Image& b) { return a.data_ == b.data_; }

 private:
  struct Data {
    std::uint64_t id;
    std::uint32_t width;
    std::uint32_t height;
    std::vector<std::uint8_t> pixels;
    bool premultiplied;
  };
  [[nodiscard]] static std::expected<Image, Error> make(std::uint32_t width, std::uint32_t height,
                                                        std::vector<std::uint8_t> pixels, bool premultiplied);
  explicit Image(std::shared_ptr<const Data> data) : data_(std::move(data)) {}
  std::shared_ptr<const Data> data_;
};

// Frees the pixmaps that painting has cached for the image (in every window).
void drop_image(const Image& image);

}  // namespace ui
