#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace base {

// Two lower-case hexadecimal digits per byte, high half first, no separators.
inline std::string lower_hex_text(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const std::uint8_t byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0f];
  }
  return text;
}

}  // namespace base
