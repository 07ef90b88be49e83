#pragma once

#include <algorithm>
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
  // The positions inside the samples, then a loop without bounds checks over them.
  const std::int64_t from = std::clamp<std::int64_t>(-start, 0, size);
  const std::int64_t to = std::clamp<std::int64_t>(length - start, from, size);
  std::fill(out.begin(), out.begin() + from, 0.0f);
  for (std::int64_t i = from; i < to; ++i) {
    out[static_cast<std::size_t>(i)] = samples[static_cast<std::size_t>(start + i)] * window[static_cast<std::size_t>(i)];
  }
  std::fill(out.begin() + to, out.begin() + size, 0.0f);
}

// The buffers one worker needs to run a transform frame by frame, allocated once.
struct FrameScratch {
  explicit FrameScratch(std::size_t size) : frame(size), bins(size / 2 + 1), output(size) {}

  AlignedSamples frame;
  AlignedBins bins;
  AlignedSamples output;
};

}  // namespace sound_app::dsp
