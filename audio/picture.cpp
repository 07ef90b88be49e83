/*
 * Recognises a cover picture by its leading bytes alone and keeps accepted ones behind a shared
 * pointer, so that copies of a picture share one buffer and compare equal without a look at their
 * bytes.
 */
#include "audio/picture.h"

#include <algorithm>
#include <array>

namespace sound_app::audio {
namespace {

constexpr std::array<std::uint8_t, 3> kJpegSignature = {0xFF, 0xD8, 0xFF};
constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 0x50, 0x4E, 0x47,
                                                       0x0D, 0x0A, 0x1A, 0x0A};

bool starts_with(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

}  // namespace

std::optional<bool> Picture::accepts(std::span<const std::uint8_t> bytes) {
  // The lower bound is the shorter signature's: five bytes may still be a JPEG, and starts_with
  // checks the length again before the PNG comparison.
  if (bytes.size() < kJpegSignature.size() || bytes.size() > kMaxBytes) {
    return std::nullopt;
  }
  if (starts_with(bytes, kJpegSignature)) {
    return false;
  }
  if (starts_with(bytes, kPngSignature)) {
    return true;
  }
  return std::nullopt;
}

std::optional<Picture> Picture::from_bytes(std::vector<std::uint8_t> bytes) {
  const std::optional<bool> png = accepts(bytes);
  if (!png) {
    return std::nullopt;
  }
  return Picture{std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)), *png};
}

std::span<const std::uint8_t> Picture::view() const {
  // A default-made picture has no buffer and views as empty.
  if (!bytes) {
    return {};
  }
  return *bytes;
}

bool operator==(const Picture& a, const Picture& b) {
  if (a.png != b.png) {
    return false;
  }
  if (a.bytes == b.bytes) {
    return true;
  }
  const auto left = a.view();
  const auto right = b.view();
  return std::equal(left.begin(), left.end(), right.begin(), right.end());
}

}  // namespace sound_app::audio
