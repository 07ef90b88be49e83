#pragma once

#include <cstdint>

#include "dsp/audio_buffer.h"

namespace sound_app::dsp {

// The value of a fade curve at x in 0..1, the curve named by its FadeShape index (Linear,
// EqualPower, Logarithmic, Exponential, SCurve; 4 and above count as SCurve).
float fade_curve(std::uint8_t shape, float x);

// Fades the whole buffer in from silence, or out to it. Sample k is scaled by the curve at
// (k + 0.5) / frames, so neither end is multiplied by exactly 0 or 1.
void fade_in(AudioBuffer& buffer, std::uint8_t shape);
void fade_out(AudioBuffer& buffer, std::uint8_t shape);

}  // namespace sound_app::dsp
