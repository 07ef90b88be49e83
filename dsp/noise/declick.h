#pragma once

#include <cstddef>
#include <span>

#include "dsp/audio_buffer.h"

namespace sound_app::dsp {

// Replaces x[first..=last] by a cubic Hermite curve from x[first - 1] to x[last + 1] that
// leaves each end with the slope of the two samples on its side. Needs first >= 2 and
// last + 2 < x.size().
void bridge_gap(std::span<float> x, std::size_t first, std::size_t last);

// Finds clicks (jumps of the curvature above `threshold_factor` times its local mean, at
// least 0.02) and bridges each one shorter than 193 samples. Channels run in parallel.
void declick_channels(AudioBuffer& buffer, float threshold_factor);

// Bridges every run of two or more samples at or above `level` in magnitude. Channels run
// in parallel.
void declip_channels(AudioBuffer& buffer, float level);

}  // namespace sound_app::dsp
