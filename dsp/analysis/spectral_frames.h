#pragma once

#include <complex>
#include <cstddef>
#include <cstdint>
#include <span>

#include "dsp/fftw_allocator.h"
#include "dsp/stft.h"

namespace sound_app::dsp {

// out[i] = samples[start + i] * window[i] for every i of the window; positions outside
// the samples read as 0. `start` may be negative.
inline void load_windowed_frame(std::span<const float> samples, std::int64_t start,
                                std::span<const float> window, std::span<float> out) {
  const auto length = static_cast<std::int64_t>(samples.size());
  const auto size = static_cast<std::int64_t>(window.size());
  for (std::int64_t i = 0; i < size; ++i) {
    const std::int64_t at = start + i;
    out[static_cast<std::size_t>(i)] =
        at >= 0 && at < length ? samples[static_cast<std::size_t>(at)] * window[static_cast<std::size_t>(i)]
                               : 0.0f;
  }
}

// The buffers one worker needs to run a transform frame by frame, allocated once.
struct FrameScratch {
  explicit FrameScratch(std::size_t size) : frame(size), bins(size / 2 + 1), output(size) {}

  AlignedSamples frame;
  AlignedBins bins;
  AlignedSamples output;
};

}  // namespace sound_app::dsp
