#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace sound_app::document::zip {

inline constexpr int kDeflateLevel = 6;
inline constexpr int kZstdLevel = 3;

// The CRC-32 of zip entries.
std::uint32_t crc32_of(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

// Raw deflate (no zlib header) at kDeflateLevel. Fails only when zlib does.
[[nodiscard]] std::expected<std::vector<std::uint8_t>, std::string> deflate_bytes(
    std::span<const std::uint8_t> bytes);

// One Zstandard frame at kZstdLevel, its content size in the frame header.
[[nodiscard]] std::expected<std::vector<std::uint8_t>, std::string> zstd_bytes(
    std::span<const std::uint8_t> bytes);

}  // namespace sound_app::document::zip
