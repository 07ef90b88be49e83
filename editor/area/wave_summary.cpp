/*
 * Builds a pyramid of minimum and maximum pairs over each channel. The finest level reads the
 * samples; each coarser one is folded from the level before it, so the samples are read once.
 * Within a level the pairs are computed in parallel, while levels and channels follow one another.
 */
#include "editor/area/wave_summary.h"

#include <algorithm>
#include <cmath>
#include <span>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "base/saturating.h"
#include "dsp/analysis/sample_extremes.h"

namespace sound_app::editor {
namespace {

constexpr std::uint64_t kLevelFactor = 4;

PeakPair pair_of(std::span<const float> samples) {
  const dsp::SampleExtremes extremes = dsp::sample_extremes(samples);
  // A block holding only NaN has no extremes to scale, so it becomes a flat line at zero.
  if (!extremes.has_number()) return {0, 0};
  // Rounding outwards keeps the pair around the true range: a block of constant 0.5 scales to
  // 16383.5 and is stored as 16383 and 16384. Values beyond the 16-bit range saturate.
  return {base::saturating_truncate<std::int16_t>(std::floor(static_cast<double>(extremes.low) * 32767.0)),
          base::saturating_truncate<std::int16_t>(std::ceil(static_cast<double>(extremes.high) * 32767.0))};
}

std::vector<PeakPair> finest_pairs(const std::vector<float>& samples, std::uint64_t block) {
  // Rounded up, so a short last block gets its own pair: 1000 samples in blocks of 256 give 4
  // pairs, the last over 232 samples.
  const std::size_t count = (samples.size() + block - 1) / block;
  std::vector<PeakPair> pairs(count);
  // Each index writes only its own element of a vector sized beforehand, so the threads need no
  // lock.
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count, 64), [&](const tbb::blocked_range<std::size_t>& range) {
    for (std::size_t k = range.begin(); k != range.end(); ++k) {
      const std::size_t from = k * block;
      pairs[k] = pair_of(std::span(samples).subspan(from, std::min<std::size_t>(block, samples.size() - from)));
    }
  });
  return pairs;
}

// The pairs of the next coarser level: the floor and ceiling of the extremes are the extremes
// of the floors and ceilings, so the finer pairs give them exactly.
std::vector<PeakPair> coarser_pairs(const std::vector<PeakPair>& finer) {
  const std::size_t count = (finer.size() + kLevelFactor - 1) / kLevelFactor;
  std::vector<PeakPair> pairs(count);
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count, 1024), [&](const tbb::blocked_range<std::size_t>& range) {
    for (std::size_t k = range.begin(); k != range.end(); ++k) {
      const auto from = finer.begin() + static_cast<std::ptrdiff_t>(k * kLevelFactor);
      const auto to = finer.begin() + static_cast<std::ptrdiff_t>(std::min(finer.size(), (k + 1) * kLevelFactor));
      // A group is never empty, since the count is rounded up from the finer size; its first pair
      // can start the fold.
      PeakPair joined = *from;
      for (auto at = from + 1; at != to; ++at) {
        joined = {std::min(joined.first, at->first), std::max(joined.second, at->second)};
      }
      pairs[k] = joined;
    }
  });
  return pairs;
}

}  // namespace

WaveSummary WaveSummary::build(const dsp::AudioBuffer& audio) {
  const std::uint64_t length = audio.frames();
  WaveSummary summary;
  SummaryLevel first{kFinestBlock, {}};
  for (const auto& channel : audio.channels) first.channels.push_back(finest_pairs(channel, kFinestBlock));
  summary.levels.push_back(std::move(first));
  // For 5000 frames the limit is 1250: blocks of 256 and 1024 each get a coarser level, and 4096
  // ends the loop. Dividing the length avoids multiplying the block.
  while (summary.levels.back().block <= length / kLevelFactor) {
    // This reference points into the vector that grows below, so it must not be used after the
    // push.
    const SummaryLevel& finer = summary.levels.back();
    SummaryLevel next{finer.block * kLevelFactor, {}};
    for (const auto& pairs : finer.channels) next.channels.push_back(coarser_pairs(pairs));
    summary.levels.push_back(std::move(next));
  }
  return summary;
}

SharedSummary ParallelSummaryBuilder::build(std::shared_ptr<const dsp::AudioBuffer> audio) {
  if (!audio) return nullptr;
  return std::make_shared<const WaveSummary>(WaveSummary::build(*audio));
}

}  // namespace sound_app::editor
