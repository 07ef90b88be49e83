#include "speech/recogniser/chunking.h"

#include <compare>

namespace ml::speech {
namespace {

double window_energy(std::span<const float> window) {
  double energy = 0.0;
  for (const float sample : window) {
    energy += static_cast<double>(sample) * sample;
  }
  return energy;
}

// The cut for a chunk from `start` of input that runs on past 100 s: the middle of the
// quietest window, the earlier one on equal energy.
std::size_t quietest_cut(std::span<const float> samples, std::size_t start) {
  std::size_t best_start = start + kCutSearchOffset;
  double best_energy = window_energy(samples.subspan(best_start, kCutWindowSamples));
  for (std::size_t k = 1; k < kCutWindows; ++k) {
    const std::size_t window_start = start + kCutSearchOffset + kCutWindowSamples * k;
    const double energy = window_energy(samples.subspan(window_start, kCutWindowSamples));
    if (std::strong_order(energy, best_energy) < 0) {
      best_energy = energy;
      best_start = window_start;
    }
  }
  return best_start + kCutWindowSamples / 2;
}

}  // namespace

std::vector<Chunk> cut_into_chunks(std::span<const float> samples) {
  std::vector<Chunk> chunks;
  std::size_t start = 0;
  while (start < samples.size()) {
    if (samples.size() - start <= kMaxChunkSamples) {
      chunks.push_back({start, samples.size()});
      break;
    }
    const std::size_t cut = quietest_cut(samples, start);
    chunks.push_back({start, cut});
    start = cut;
  }
  return chunks;
}

}  // namespace ml::speech
