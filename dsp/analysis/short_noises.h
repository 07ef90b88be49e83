#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dsp/audio_buffer.h"

namespace sound_app::dsp {

// One short noise that stands out from its surroundings: a frame range and the band of
// frequencies that rose most at its loudest moment.
struct AnalysisHit {
  std::uint64_t start = 0;
  std::uint64_t end = 0;  // frame after the range
  float low_hz = 0.0f;
  float high_hz = 0.0f;

  bool operator==(const AnalysisHit&) const = default;
};

// Looks for short noises: scores every 512-sample hop by how far its most raised of 48
// logarithmic bands lie above their level in the half second around it, and lists each
// short stretch of high scores, in time order, at most 500. Empty for a buffer without
// channels or frames.
std::vector<AnalysisHit> find_short_noises_job(std::shared_ptr<const AudioBuffer> buffer);

}  // namespace sound_app::dsp
