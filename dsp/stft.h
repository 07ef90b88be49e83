#pragma once

#include <complex>
#include <cstddef>
#include <expected>
#include <memory>
#include <span>
#include <vector>

#include "base/audio_error.h"
#include "dsp/fftw_allocator.h"

namespace sound_app::dsp {

// The set-up shared by every frame-by-frame spectral computation: a checked frame
// size and hop, a periodic Hann window and one forward and one inverse real
// transform of the frame size. Immutable once made and safe to share between
// threads; each thread brings its own buffers (best made with FftwAllocator, see
// AlignedSamples and AlignedBins, which avoids a copy per call).
//
// Both transforms are unnormalised: forward then inverse multiplies by size().
class Stft {
 public:
  // Fails "STFT size must be a power of two from 64 to 32768, hop at most half"
  // unless size is a power of two in 64..32768 and 1 <= hop <= size / 2.
  [[nodiscard]] static std::expected<Stft, base::AudioError> create(std::size_t size,
                                                                    std::size_t hop);

  std::size_t size() const { return size_; }
  std::size_t hop() const { return hop_; }
  std::size_t bins() const { return size_ / 2 + 1; }
  // w[j] = 0.5 - 0.5 cos(2 pi j / size), in single precision.
  std::span<const float> window() const { return window_; }

  // size() real samples (windowed by the caller) to bins() complex values; bin i
  // stands for i * rate / size() Hz. Fails when a span has the wrong length.
  [[nodiscard]] std::expected<void, base::AudioError> forward(
      std::span<const float> input, std::span<std::complex<float>> output) const;
  // bins() complex values to size() real samples. The imaginary parts of the first
  // and last bins must be 0. The input bins are used as scratch and overwritten.
  [[nodiscard]] std::expected<void, base::AudioError> inverse(std::span<std::complex<float>> input,
                                                              std::span<float> output) const;

 private:
  struct Plans;

  Stft(std::size_t size, std::size_t hop, std::vector<float> window,
       std::shared_ptr<const Plans> plans);

  std::size_t size_;
  std::size_t hop_;
  std::vector<float> window_;
  std::shared_ptr<const Plans> plans_;
};

}  // namespace sound_app::dsp
