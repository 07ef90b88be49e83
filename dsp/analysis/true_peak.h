#pragma once

#include <cstdint>
#include <span>

namespace sound_app::dsp {

// The true peak of one channel, linear: the largest magnitude of the channel
// oversampled as the loudness meter oversamples it (a 49-tap windowed-sinc
// interpolator, 4 times below 96 kHz, twice below 192 kHz, not at all from
// there on), and never below the sample peak. Reads the same as the meter,
// sample for sample, with the frames taken in vector-wide runs.
double true_peak_of(std::span<const float> samples, std::uint32_t sample_rate);

}  // namespace sound_app::dsp
