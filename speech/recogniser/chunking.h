#pragma once

// Cutting long 16 kHz input into chunks of at most 100 s, each cut in the middle of the
// quietest tenth of a second between 80 s and 90 s into the chunk.

#include <cstddef>
#include <span>
#include <vector>

namespace ml::speech {

inline constexpr std::size_t kMaxChunkSamples = 1'600'000;
inline constexpr std::size_t kCutSearchOffset = 1'280'000;
inline constexpr std::size_t kCutWindowSamples = 1'600;
inline constexpr std::size_t kCutWindows = 100;

struct Chunk {
  std::size_t start = 0;
  std::size_t end = 0;  // excluded

  bool operator==(const Chunk&) const = default;
};

// The chunks, in order, covering every sample once; none for no samples.
std::vector<Chunk> cut_into_chunks(std::span<const float> samples);

}  // namespace ml::speech
