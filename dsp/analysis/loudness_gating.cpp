/*
 * Reduces block energies to an integrated loudness and a loudness range. Both readings first sort
 * their blocks into a histogram of 1000 bins and from then on use only the counts and the bin
 * centres. One pass over the counts gives the mean energy, a fraction of that mean becomes the
 * relative gate, and a second pass takes only the bins from the gate up. The bin table is built on
 * first use and shared by all calls.
 */
#include "dsp/analysis/loudness_gating.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace sound_app::dsp {
namespace {

constexpr std::size_t kBins = 1000;

// Undoes the exponent used in Bins: an energy of 10^((L + 0.691) / 10) gives back L.
double loudness_of(double energy) { return 10.0 * std::log10(energy) - 0.691; }

// The bins' lower edges (one more closes the last) and centres, as energies, computed as
// the meter computes them so that a block lands in the same bin.
struct Bins {
  std::array<double, kBins + 1> edges{};
  std::array<double, kBins> centres{};

  Bins() {
    for (std::size_t i = 0; i <= kBins; ++i) {
      // Bin 470 starts at 470 / 10 - 70 = -23 LUFS.
      edges[i] = std::pow(10.0, (static_cast<double>(i) / 10.0 - 70.0 + 0.691) / 10.0);
    }
    for (std::size_t i = 0; i < kBins; ++i) {
      centres[i] = std::pow(10.0, (static_cast<double>(i) / 10.0 - 69.95 + 0.691) / 10.0);
    }
  }

  // The bin of an energy at or above the lowest edge; the top bin holds everything louder.
  std::size_t bin_of(double energy) const {
    // Keeps edges[low] <= energy, and energy < edges[high] unless high is still kBins. The last
    // edge is never compared, which is how louder energies end in the top bin.
    std::size_t low = 0;
    std::size_t high = kBins;
    while (high - low != 1) {
      const std::size_t middle = (low + high) / 2;
      if (energy >= edges[middle]) {
        low = middle;
      } else {
        high = middle;
      }
    }
    return low;
  }

  // The first bin whose centre is at or above a gate.
  std::size_t first_bin_at(double gate) const {
    if (gate < edges[0]) return 0;
    const std::size_t bin = bin_of(gate);
    return gate > centres[bin] ? bin + 1 : bin;
  }
};

const Bins& bins() {
  static const Bins table;
  return table;
}

using Histogram = std::array<std::uint64_t, kBins>;

Histogram histogram_of(std::span<const double> blocks) {
  Histogram counts{};
  for (const double energy : blocks) {
    // A NaN energy fails this comparison and is dropped with the quiet blocks.
    if (energy >= bins().edges[0]) ++counts[bins().bin_of(energy)];
  }
  return counts;
}

std::optional<double> integrated_of(const Histogram& counts) {
  double power = 0.0;
  std::uint64_t blocks = 0;
  for (std::size_t i = 0; i < kBins; ++i) {
    power += static_cast<double>(counts[i]) * bins().centres[i];
    blocks += counts[i];
  }
  if (blocks == 0) return std::nullopt;
  // A tenth of the mean energy is 10 LU below it; range_of takes a hundredth for 20 LU.
  const double gate = power / static_cast<double>(blocks) * 0.1;
  power = 0.0;
  blocks = 0;
  for (std::size_t i = bins().first_bin_at(gate); i < kBins; ++i) {
    power += static_cast<double>(counts[i]) * bins().centres[i];
    blocks += counts[i];
  }
  if (blocks == 0) return std::nullopt;
  const double loudness = loudness_of(power / static_cast<double>(blocks));
  return std::isfinite(loudness) ? std::optional(loudness) : std::nullopt;
}

double range_of(const Histogram& counts) {
  double power = 0.0;
  std::uint64_t blocks = 0;
  for (std::size_t i = 0; i < kBins; ++i) {
    power += static_cast<double>(counts[i]) * bins().centres[i];
    blocks += counts[i];
  }
  if (blocks == 0) return 0.0;
  const std::size_t first = bins().first_bin_at(power / static_cast<double>(blocks) * 0.01);
  blocks = 0;
  for (std::size_t i = first; i < kBins; ++i) blocks += counts[i];
  if (blocks == 0) return 0.0;
  // Zero-based ranks rounded to the nearest: 101 blocks give ranks 10 and 95.
  const auto low_rank = static_cast<std::uint64_t>(static_cast<double>(blocks - 1) * 0.1 + 0.5);
  const auto high_rank = static_cast<std::uint64_t>(static_cast<double>(blocks - 1) * 0.95 + 0.5);
  std::uint64_t counted = 0;
  std::size_t bin = first;
  while (counted <= low_rank) counted += counts[bin++];
  // The loop steps once past the bin holding the rank, hence bin - 1. The next loop carries on
  // from the same count, and when that bin also holds the high rank it does not run, so the range
  // is 0.
  const double low = bins().centres[bin - 1];
  while (counted <= high_rank) counted += counts[bin++];
  const double high = bins().centres[bin - 1];
  return loudness_of(high) - loudness_of(low);
}

}  // namespace

GatedLoudness gated_loudness(std::span<const double> momentary_blocks, std::span<const double> short_term_blocks) {
  return {integrated_of(histogram_of(momentary_blocks)), range_of(histogram_of(short_term_blocks))};
}

}  // namespace sound_app::dsp
