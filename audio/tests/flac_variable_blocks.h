#pragma once

// Joins the frames of FLAC files of fixed block sizes into one stream of
// variable block size, where each frame header numbers its first sample
// instead of its frame: no peer encoder on Debian writes such streams.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <vector>

#include "audio/flac/flac_crc.h"
#include "audio/flac/flac_frame.h"

namespace sound_app::audio::testing {

inline std::vector<std::uint8_t> read_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The frame of fixed block size at `frame`, as a frame of variable block
// size whose first sample is `first_sample`.
inline void put_variable_frame(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> frame,
                               std::uint64_t first_sample) {
  const std::size_t start = out.size();
  out.insert(out.end(), {0xFF, 0xF9, frame[2], frame[3]});
  flac::put_coded_number(out, first_sample);
  std::size_t at = 4;
  const unsigned lead = frame[at];
  at += lead < 0x80 ? 1 : static_cast<std::size_t>(std::countl_one(static_cast<std::uint8_t>(lead)));
  const unsigned block_code = frame[2] >> 4;
  const unsigned rate_code = frame[2] & 0xF;
  const std::size_t extra = (block_code == 6 ? 1 : block_code == 7 ? 2 : 0) +
                            (rate_code == 12 ? 1 : rate_code == 13 || rate_code == 14 ? 2 : 0);
  out.insert(out.end(), frame.begin() + static_cast<std::ptrdiff_t>(at),
             frame.begin() + static_cast<std::ptrdiff_t>(at + extra));
  out.push_back(flac::crc8(std::span(out).subspan(start)));
  // The subframes, after the old header's CRC-8 and before the frame's CRC-16.
  out.insert(out.end(), frame.begin() + static_cast<std::ptrdiff_t>(at + extra + 1), frame.end() - 2);
  const std::uint16_t crc = flac::crc16(std::span(out).subspan(start));
  out.push_back(static_cast<std::uint8_t>(crc >> 8));
  out.push_back(static_cast<std::uint8_t>(crc & 0xFF));
}

// A part to join: a FLAC file, where its frames begin (from the first) and
// the frames' block size.
struct FixedBlockPart {
  std::filesystem::path file;
  std::vector<std::uint64_t> frame_starts;
  std::uint32_t block_size;
};

// Writes the frames of the parts in turn as one stream of variable block
// size, with the first part's metadata, its STREAMINFO widened to the
// smallest and largest block size and its length and MD5 left unknown.
inline void join_as_variable_blocks(std::span<const FixedBlockPart> parts, const std::filesystem::path& out_file) {
  std::vector<std::uint8_t> out;
  std::uint64_t sample = 0;
  for (std::size_t p = 0; p < parts.size(); ++p) {
    const FixedBlockPart& part = parts[p];
    const std::vector<std::uint8_t> bytes = read_bytes(part.file);
    if (p == 0) {
      out.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(part.frame_starts.front()));
      std::uint32_t smallest = part.block_size;
      std::uint32_t largest = part.block_size;
      for (const FixedBlockPart& other : parts) {
        smallest = std::min(smallest, other.block_size);
        largest = std::max(largest, other.block_size);
      }
      // STREAMINFO follows "fLaC" and its block header.
      out[8] = static_cast<std::uint8_t>(smallest >> 8);
      out[9] = static_cast<std::uint8_t>(smallest & 0xFF);
      out[10] = static_cast<std::uint8_t>(largest >> 8);
      out[11] = static_cast<std::uint8_t>(largest & 0xFF);
      std::fill(out.begin() + 12, out.begin() + 18, 0);  // frame sizes unknown
      out[21] &= 0xF0;                                     // length unknown
      std::fill(out.begin() + 22, out.begin() + 42, 0);    // length and MD5 unknown
    }
    for (std::size_t f = 0; f < part.frame_starts.size(); ++f) {
      const std::uint64_t begin = part.frame_starts[f];
      const std::uint64_t end = f + 1 < part.frame_starts.size() ? part.frame_starts[f + 1] : bytes.size();
      put_variable_frame(out, std::span(bytes).subspan(begin, end - begin), sample);
      sample += part.block_size;  // only the last frame of the stream may be shorter
    }
  }
  std::ofstream(out_file, std::ios::binary).write(reinterpret_cast<const char*>(out.data()),
                                                  static_cast<std::streamsize>(out.size()));
}

}  // namespace sound_app::audio::testing
