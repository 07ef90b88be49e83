#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace sound_app::document::zip {

// Appends `value` to `out` in little-endian byte order, `Bytes` bytes of it.
template <std::size_t Bytes>
void put_le(std::vector<std::uint8_t>& out, std::uint64_t value) {
  for (std::size_t i = 0; i < Bytes; ++i) {
    out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
}

inline void put_u16(std::vector<std::uint8_t>& out, std::uint64_t value) { put_le<2>(out, value); }
inline void put_u32(std::vector<std::uint8_t>& out, std::uint64_t value) { put_le<4>(out, value); }
inline void put_u64(std::vector<std::uint8_t>& out, std::uint64_t value) { put_le<8>(out, value); }

// Reads a little-endian value of `Bytes` bytes at `at`; the caller has checked the length.
template <std::size_t Bytes>
std::uint64_t get_le(std::span<const std::uint8_t> bytes, std::size_t at) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < Bytes; ++i) {
    value |= static_cast<std::uint64_t>(bytes[at + i]) << (8 * i);
  }
  return value;
}

inline std::uint16_t get_u16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(get_le<2>(bytes, at));
}
inline std::uint32_t get_u32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(get_le<4>(bytes, at));
}
inline std::uint64_t get_u64(std::span<const std::uint8_t> bytes, std::size_t at) { return get_le<8>(bytes, at); }

}  // namespace sound_app::document::zip
