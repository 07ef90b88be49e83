/*
 * Reads from a block of bytes in memory at a position that each read moves on; a read at the end
 * returns 0, not an error.
 */
#include "audio/byte_source.h"

#include <algorithm>
#include <cstring>

namespace sound_app::audio {

std::expected<std::size_t, base::IoError> MemorySource::read(std::span<std::uint8_t> out) {
  // Seeking past the end is allowed, so this guards the unsigned subtraction: position 12 in 10
  // bytes leaves 0 available.
  const std::uint64_t available = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
  const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(available, out.size()));
  if (count > 0) {
    std::memcpy(out.data(), bytes_.data() + position_, count);
  }
  position_ += count;
  return count;
}

std::expected<void, base::IoError> MemorySource::seek(std::uint64_t offset) {
  position_ = offset;
  return {};
}

}  // namespace sound_app::audio
