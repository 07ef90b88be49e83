#pragma once

#include <cstdint>
#include <span>

namespace sound_app::audio::flac {

// CRC-8 with polynomial 0x07 and initial value 0 (frame headers).
std::uint8_t crc8(std::span<const std::uint8_t> bytes);

// CRC-16 with polynomial 0x8005 and initial value 0 (whole frames).
std::uint16_t crc16(std::span<const std::uint8_t> bytes);

}  // namespace sound_app::audio::flac
