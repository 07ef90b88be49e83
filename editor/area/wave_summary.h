#pragma once

// A file's multi-resolution minimum and maximum summary, from which zoomed-out waveform tiles
// are drawn without reading every sample.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "dsp/audio_buffer.h"
#include "editor/editor_services.h"

namespace sound_app::editor {

// Sample values v stand for v / 32767.
using PeakPair = std::pair<std::int16_t, std::int16_t>;

struct SummaryLevel {
  std::uint64_t block = 0;  // frames per pair
  // Per channel, pair k covers frames k × block up to (k + 1) × block.
  std::vector<std::vector<PeakPair>> channels;
};

struct WaveSummary {
  static constexpr std::uint64_t kFinestBlock = 256;

  // Finest first: blocks of 256 × 4^k frames while they fit the length, at least one level.
  std::vector<SummaryLevel> levels;

  // Minima floored and maxima ceiled to 16 bits; NaN samples are skipped, and a block without
  // a number holds (0, 0). Runs on the data-parallel pool; the result is the same whatever
  // its thread count.
  static WaveSummary build(const dsp::AudioBuffer& audio);
};

// The editor's summary builder.
class ParallelSummaryBuilder final : public SummaryBuilder {
 public:
  SharedSummary build(std::shared_ptr<const dsp::AudioBuffer> audio) override;
};

}  // namespace sound_app::editor
