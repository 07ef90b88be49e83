#include "audio/flac/flac_crc.h"

#include <array>

namespace sound_app::audio::flac {

namespace {

template <class T, T kPolynomial>
constexpr std::array<T, 256> make_table() {
  constexpr unsigned kTopShift = sizeof(T) * 8 - 8;
  std::array<T, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    T value = static_cast<T>(byte << kTopShift);
    for (int bit = 0; bit < 8; ++bit) {
      const bool top = (value >> (sizeof(T) * 8 - 1)) & 1;
      value = static_cast<T>(value << 1);
      if (top) {
        value = static_cast<T>(value ^ kPolynomial);
      }
    }
    table[byte] = value;
  }
  return table;
}

constexpr auto kCrc8Table = make_table<std::uint8_t, 0x07>();
constexpr auto kCrc16Table = make_table<std::uint16_t, 0x8005>();

}  // namespace

std::uint8_t crc8(std::span<const std::uint8_t> bytes) {
  std::uint8_t crc = 0;
  for (const std::uint8_t byte : bytes) {
    crc = kCrc8Table[crc ^ byte];
  }
  return crc;
}

std::uint16_t crc16(std::span<const std::uint8_t> bytes) {
  std::uint16_t crc = 0;
  for (const std::uint8_t byte : bytes) {
    crc = static_cast<std::uint16_t>((crc << 8) ^ kCrc16Table[(crc >> 8) ^ byte]);
  }
  return crc;
}

}  // namespace sound_app::audio::flac
