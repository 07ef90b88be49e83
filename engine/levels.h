#pragma once

#include <cmath>

namespace sound_app::engine {

// 10^(dB/20), through expf (far cheaper than powf, and automation asks for one
// per sample); −144 dB or less is silence.
inline float db_to_gain(float db) {
  constexpr float kLn10Over20 = 0.115129254649702f;
  return db <= -144.0f ? 0.0f : std::exp(db * kLn10Over20);
}

}  // namespace sound_app::engine
