/*
 * Computes clicks straight from the timeline position and keeps nothing between calls, so a block
 * may start anywhere, even inside a click, and a jump needs no reset. The tempo is clamped both
 * when settings are made and when they are rendered.
 */
#include "engine/clicks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace sound_app::engine {
namespace {

float clamped_tempo(float tempo) { return std::isfinite(tempo) ? std::clamp(tempo, 20.0f, 300.0f) : 120.0f; }

std::uint64_t saturating_beat(double beat) {
  // The negated test also sends NaN to 0.
  if (!(beat > 0.0)) {
    return 0;
  }
  // As a double the maximum rounds up to 2^64, so the comparison with >= catches every value the
  // cast could not hold.
  constexpr double kTop = static_cast<double>(std::numeric_limits<std::uint64_t>::max());
  return beat >= kTop ? std::numeric_limits<std::uint64_t>::max() : static_cast<std::uint64_t>(beat);
}

}  // namespace

ClickSettings clamped_clicks(float tempo, float volume, std::uint8_t beats_per_bar) {
  return {.tempo = clamped_tempo(tempo),
          .volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f,
          .beats_per_bar = beats_per_bar == 0 ? std::uint8_t{1} : std::min<std::uint8_t>(beats_per_bar, 16)};
}

void render_clicks(const ClickSettings& settings, std::uint32_t sample_rate,
                   std::uint64_t position, std::size_t offset, std::size_t count,
                   std::span<float> left, std::span<float> right) {
  const double rate = static_cast<double>(sample_rate);
  // At 48000 Hz and 120 beats a minute a beat is 24000 frames; frame 60000 lies 0.25 s into beat 2
  // and stays silent.
  const double per_beat = 60.0 * rate / static_cast<double>(clamped_tempo(settings.tempo));
  // Keeps the modulo below from dividing by zero if the settings were not clamped.
  const std::uint64_t bar = std::max<std::uint64_t>(settings.beats_per_bar, 1);
  for (std::size_t i = 0; i < count; ++i) {
    const double p = static_cast<double>(position + i);
    const double beat = std::floor(p / per_beat);
    const double t = (p - beat * per_beat) / rate;
    // By 30 ms the decay has reached exp(-5), under 1 % of the start, so the cut is small.
    if (t >= 0.03) {
      continue;
    }
    const bool first = saturating_beat(beat) % bar == 0;
    const double omega = 2.0 * std::numbers::pi * (first ? 1760.0 : 1320.0);
    const double gain = first ? 1.0 : 0.6;
    const float sample =
        static_cast<float>(std::sin(omega * t) * std::exp(t / -0.006) * gain) * settings.volume;
    left[offset + i] += sample;
    right[offset + i] += sample;
  }
}

}  // namespace sound_app::engine
