/*
 * Computes FLAC's two checksums by table lookup, most significant bit first, from tables built at
 * compile time. The CRC-8 goes byte by byte, while the CRC-16 takes eight bytes per step and ends
 * with a bytewise loop. No state survives a call, so a caller passes the whole range at once.
 */
#include "audio/flac/flac_crc.h"

#include <array>

namespace sound_app::audio::flac {

namespace {

// Entry b is the remainder left once b has been shifted out of the top of T. For 0x07, entry 1
// reaches 0x80 after seven shifts, and the eighth drops that bit and leaves 0x07.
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

// Slicing by eight for the CRC-16 of whole frames: table k gives the CRC of a
// byte followed by k zero bytes.
constexpr std::array<std::array<std::uint16_t, 256>, 8> make_crc16_tables() {
  std::array<std::array<std::uint16_t, 256>, 8> tables{};
  tables[0] = make_table<std::uint16_t, 0x8005>();
  for (std::size_t k = 1; k < tables.size(); ++k) {
    for (unsigned byte = 0; byte < 256; ++byte) {
      const std::uint16_t previous = tables[k - 1][byte];
      tables[k][byte] = static_cast<std::uint16_t>((previous << 8) ^ tables[0][previous >> 8]);
    }
  }
  return tables;
}

constexpr auto kCrc16Tables = make_crc16_tables();

}  // namespace

std::uint8_t crc8(std::span<const std::uint8_t> bytes) {
  std::uint8_t crc = 0;
  for (const std::uint8_t byte : bytes) {
    crc = kCrc8Table[crc ^ byte];
  }
  return crc;
}

std::uint16_t crc16(std::span<const std::uint8_t> bytes) {
  const auto& t = kCrc16Tables;
  std::uint16_t crc = 0;
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    const std::uint8_t* b = bytes.data() + at;
    // The 16-bit CRC overlaps only b[0] and b[1]. Table 7 serves b[0] because seven bytes follow
    // it.
    crc = static_cast<std::uint16_t>(t[7][b[0] ^ (crc >> 8)] ^ t[6][b[1] ^ (crc & 0xFF)] ^ t[5][b[2]] ^
                                     t[4][b[3]] ^ t[3][b[4]] ^ t[2][b[5]] ^ t[1][b[6]] ^ t[0][b[7]]);
  }
  for (; at < bytes.size(); ++at) {
    crc = static_cast<std::uint16_t>((crc << 8) ^ t[0][(crc >> 8) ^ bytes[at]]);
  }
  return crc;
}

}  // namespace sound_app::audio::flac
