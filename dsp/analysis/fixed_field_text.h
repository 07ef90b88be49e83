#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace sound_app::dsp {

// Text of a fixed-width, NUL-padded byte field of a file header: the bytes up to the
// first NUL, decoded as UTF-8 (each invalid sequence becomes U+FFFD) and trimmed of
// Unicode white space at both ends.
std::string text_from_fixed_field(std::span<const std::uint8_t> field);

inline std::string text_from_fixed_field(const void* data, std::size_t size) {
  return text_from_fixed_field(std::span(static_cast<const std::uint8_t*>(data), size));
}

}  // namespace sound_app::dsp
