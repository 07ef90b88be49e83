/*
 * Multiplies every channel by a gain curve running over the whole buffer. Both fades share one
 * loop and differ only in how they map the position: fading out walks the same curve backwards.
 */
#include "dsp/offline/fades.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "session/track.h"

namespace sound_app::dsp {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

template <typename Position>
void fade(AudioBuffer& buffer, std::uint8_t shape, Position position) {
  const std::size_t frames = buffer.frames();
  const float length = frames == 0 ? 1.0f : static_cast<float>(frames);
  for (auto& channel : buffer.channels) {
    for (std::size_t k = 0; k < frames; ++k) {
      // Sampling at frame centres keeps the two directions exact mirrors: 4 frames give 0.125,
      // 0.375, 0.625 and 0.875.
      const float through = (static_cast<float>(k) + 0.5f) / length;
      channel[k] *= fade_curve(shape, position(through));
    }
  }
}

}  // namespace

float fade_curve(std::uint8_t shape, float x) {
  using session::FadeShape;
  // A shape number beyond the last one is treated as SCurve.
  const auto last = static_cast<std::uint8_t>(FadeShape::SCurve);
  switch (static_cast<FadeShape>(std::min(shape, last))) {
    case FadeShape::Linear:
      return x;
    case FadeShape::EqualPower:
      // A fade out gives the matching cosine, so the squares of the two gains add up to 1.
      return std::sin(x * kPi / 2.0f);
    case FadeShape::Logarithmic: {
      const float rest = 1.0f - x;
      // Halfway through this gives 0.875, where the exponential shape gives 0.125.
      return 1.0f - rest * rest * rest;
    }
    case FadeShape::Exponential:
      return x * x * x;
    case FadeShape::SCurve:
      break;
  }
  return 0.5f - 0.5f * std::cos(x * kPi);
}

void fade_in(AudioBuffer& buffer, std::uint8_t shape) {
  fade(buffer, shape, [](float through) { return std::fmin(1.0f, through); });
}

void fade_out(AudioBuffer& buffer, std::uint8_t shape) {
  fade(buffer, shape,
       [](float through) { return std::fmin(1.0f, std::fmax(0.0f, 1.0f - through)); });
}

}  // namespace sound_app::dsp
