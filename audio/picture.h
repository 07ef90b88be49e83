#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace sound_app::audio {

// A cover picture: the encoded image bytes, shared and never changed, and
// whether they are PNG (otherwise JPEG). The image is never decoded.
struct Picture {
  // Largest picture that is kept, in bytes (8 MiB).
  static constexpr std::size_t kMaxBytes = 8'388'608;

  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
  bool png = false;

  // Accepts 3 to kMaxBytes bytes that begin with the JPEG signature (FF D8 FF)
  // or the eight-byte PNG signature; anything else gives nothing.
  static std::optional<Picture> from_bytes(std::vector<std::uint8_t> bytes);

  // The test of from_bytes without taking the bytes: nothing when they are
  // refused, else whether they are PNG.
  static std::optional<bool> accepts(std::span<const std::uint8_t> bytes);

  std::span<const std::uint8_t> view() const;

  // Equal when the kinds match and the bytes are the same shared bytes or
  // equal byte for byte.
  friend bool operator==(const Picture& a, const Picture& b);
};

}  // namespace sound_app::audio
