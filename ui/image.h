#pragma once

// Shared images: BGRA pixels (blue, green, red, alpha per pixel), made once and drawn by any
// number of image elements and canvases. The colour is straight or premultiplied by alpha.

#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "ui/error.h"

namespace ui {

// Leaves the elements a container makes without a value as they come, instead of zeroing
// them: for buffers whose every byte is written before it is read, as a picture drawn row by
// row, where zeroing first would double the writes.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UninitialisedAllocator<U>;
  };
  UninitialisedAllocator() = default;
  template <typename U>
  UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}

  template <typename U>
  void construct(U* place) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(place)) U;
  }
  template <typename U, typename... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }
};

// An image's bytes; `PixelBytes(n)` leaves them unset, `PixelBytes(n, 0)` zeroes them.
using PixelBytes = std::vector<std::uint8_t, UninitialisedAllocator<std::uint8_t>>;

class Image {
 public:
  // Refused with "image {w}x{h} needs {n} bytes, got {m}" when the buffer does not hold
  // exactly width × height × 4 bytes, or when the size is zero or overflows.
  [[nodiscard]] static std::expected<Image, Error> from_bgra(std::uint32_t width, std::uint32_t height,
                                                             std::vector<std::uint8_t> pixels);
  // The same for pixels whose colour is already multiplied by their alpha; the buffer becomes
  // the image's without a copy.
  [[nodiscard]] static std::expected<Image, Error> from_premultiplied_bgra(std::uint32_t width,
                                                                           std::uint32_t height, PixelBytes pixels);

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
    PixelBytes pixels;
    bool premultiplied;
  };
  [[nodiscard]] static std::expected<Image, Error> make(std::uint32_t width, std::uint32_t height, PixelBytes pixels,
                                                        bool premultiplied);
  explicit Image(std::shared_ptr<const Data> data) : data_(std::move(data)) {}
  std::shared_ptr<const Data> data_;
};

// Frees the pixmaps that painting has cached for the image (in every window).
void drop_image(const Image& image);

}  // namespace ui
