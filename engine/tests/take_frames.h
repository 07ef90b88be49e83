#pragma once

// What a take file holds, for the checks that it is whole: the frames its header counts (the
// writer's own count, written when it closed the file), the frames its length holds, and the
// frames sox decodes from it.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

namespace sound_app::engine::testing {

struct TakeFrames {
  std::uint64_t counted = 0;  // the data chunk's size in whole blocks
  std::uint64_t held = 0;     // the bytes after the 44-byte header, in whole blocks
  std::uint64_t riff_size = 0;
  std::uint64_t data_bytes = 0;
};

// Reads the 44-byte header of a take; none when the file is shorter or its block align is 0.
inline std::optional<TakeFrames> take_frames(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  unsigned char header[44] = {};
  if (!file.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
  const auto le = [&](std::size_t at, std::size_t bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i) value |= std::uint64_t{header[at + i]} << (8 * i);
    return value;
  };
  const std::uint64_t block_align = le(32, 2);
  std::error_code failed;
  const std::uint64_t size = std::filesystem::file_size(path, failed);
  if (block_align == 0 || failed) return std::nullopt;
  const std::uint64_t data_bytes = le(40, 4);
  return TakeFrames{data_bytes / block_align, (size - 44) / block_align, le(4, 4), data_bytes};
}

// Decodes the file with sox, mixed to one channel of 32-bit floats, and counts what comes out;
// none when sox refuses the file.
inline std::optional<std::uint64_t> sox_frames(const std::filesystem::path& path) {
  std::string quoted = "'";
  for (const char c : path.string()) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  quoted += "'";
  const std::string command = "sox -V1 " + quoted + " -t f32 -c 1 - 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  char block[65536];
  std::uint64_t bytes = 0;
  std::size_t count = 0;
  while ((count = std::fread(block, 1, sizeof block, pipe)) > 0) bytes += count;
  if (::pclose(pipe) != 0) return std::nullopt;
  return bytes / sizeof(float);
}

}  // namespace sound_app::engine::testing
