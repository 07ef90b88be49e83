#pragma once

#include <cmath>

namespace sound_app::engine {

// 10^(dB/20); −144 dB or less is silence.
inline float db_to_gain(float db) {
  return db <= -144.0f ? 0.0f : std::pow(10.0f, db / 20.0f);
}

}  // namespace sound_app::engine
