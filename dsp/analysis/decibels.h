#pragma once

#include <cmath>

namespace sound_app::dsp {

// The factor of a gain in dB; -144 dB and below (and NaN) silence completely.
inline float gain_of_db(float db) { return db > -144.0f ? std::pow(10.0f, db / 20.0f) : 0.0f; }
inline double gain_of_db(double db) { return db > -144.0 ? std::pow(10.0, db / 20.0) : 0.0; }

// A level in dB of a linear amplitude; 1e-8 and below (and NaN) read as -160 dB. The
// comparison is with the single-precision constant, also for a double amplitude.
inline float level_db(float linear) {
  return linear > 1e-8f ? 20.0f * std::log10(linear) : -160.0f;
}

}  // namespace sound_app::dsp
