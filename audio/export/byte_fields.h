/*
 * Appends numbers byte by byte with shifts, so the output does not depend on the machine's own
 * byte order; the 32-bit forms are built from the 16-bit ones.
 */
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Appending fixed-width numbers and four-character codes to a byte list.
namespace sound_app::audio {

inline void put_u16_le(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// 0x12345678 is appended as 78 56 34 12.
inline void put_u32_le(std::vector<std::uint8_t>& out, std::uint32_t value) {
  put_u16_le(out, value & 0xFFFF);
  put_u16_le(out, value >> 16);
}

inline void put_u16_be(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

// 0x12345678 is appended as 12 34 56 78.
inline void put_u32_be(std::vector<std::uint8_t>& out, std::uint32_t value) {
  put_u16_be(out, value >> 16);
  put_u16_be(out, value & 0xFFFF);
}

inline void put_text(std::vector<std::uint8_t>& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}

}  // namespace sound_app::audio
