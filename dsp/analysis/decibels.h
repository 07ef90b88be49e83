#pragma once

#include <cmath>

namespace sound_app::dsp {

// The factor of a gain in dB; -144 dB and below silence completely. A NaN gain counts as
// 0 dB, so a bad setting never turns audio into NaN or silence.
inline float gain_of_db(float db) {
  if (std::isnan(db)) return 1.0f;
  return db > -144.0f ? std::pow(10.0f, db / 20.0f) : 0.0f;
}

// A level in dB of a linear amplitude; 1e-8 and below (and NaN) read as -160 dB. The
// comparison is with the single-precision constant, also for a double amplitude.
inline float level_db(float linear) {
  return linear > 1e-8f ? 20.0f * std::log10(linear) : -160.0f;
}

}  // namespace sound_app::dsp
