#pragma once

#include <cstddef>
#include <vector>

namespace sound_app::dsp {

// A low-pass kernel for resampling: a sinc with its cutoff at a fraction of the
// Nyquist frequency, under a Kaiser window `taps_per_side` input frames wide on
// each side, tabulated at `phases` points per frame from its centre outwards.
// Reading between the points interpolates linearly.
class WindowedSinc {
 public:
  // `cutoff` is a fraction of the Nyquist frequency (0 < cutoff <= 1); `beta`
  // sets the window's stopband: 7.86 gives about 80 dB.
  WindowedSinc(std::size_t taps_per_side, std::size_t phases, double cutoff, double beta);

  // Writes the kernel at `count` positions, `start` + k * `stride` table points
  // from the centre, to `out`. Each position lies in [0, (taps_per_side + 1) *
  // phases]: the kernel is zero from taps_per_side * phases on, and the table
  // runs one frame past that.
  void read(float start, float stride, std::size_t count, float* out) const;

 private:
  std::vector<float> table_;
};

}  // namespace sound_app::dsp
