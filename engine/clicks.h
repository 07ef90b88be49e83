#pragma once

// The metronome's and the count-in's clicks.

#include <cstdint>
#include <span>

namespace sound_app::engine {

struct ClickSettings {
  float tempo = 120.0f;  // beats per minute, 20..300
  float volume = 1.0f;   // linear, 0..1
  std::uint8_t beats_per_bar = 4;  // 1..16
};

// The settings a command asks for, held to their ranges: a non-finite tempo
// gives 120 and a non-finite volume 0; 0 beats a bar gives 1.
ClickSettings clamped_clicks(float tempo, float volume, std::uint8_t beats_per_bar);

// Adds the clicks of timeline frames position..position + count at `sample_rate`
// to both channels from index `offset`: a 30 ms decaying tone at each beat,
// 1760 Hz at full level on the first beat of a bar, 1320 Hz at 0.6 on the others.
void render_clicks(const ClickSettings& settings, std::uint32_t sample_rate,
                   std::uint64_t position, std::size_t offset, std::size_t count,
                   std::span<float> left, std::span<float> right);

}  // namespace sound_app::engine
