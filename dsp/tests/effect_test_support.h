#pragma once

// Shared fixtures of the effect processor tests: every kind at its defaults and
// at a heavy setting, noise and sine signals, and a runner that splits a range
// into calls.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <numbers>
#include <random>
#include <span>
#include <type_traits>
#include <variant>
#include <vector>

#include "dsp/audio_buffer.h"
#include "dsp/effects/effect_factory.h"
#include "session/effect.h"
#include "session/effect_table.h"

namespace sound_app::dsp::testing {

inline std::vector<session::EffectKind> all_kinds() {
  std::vector<session::EffectKind> kinds;
  for (std::size_t k = 0; k < session::kEffectKindCount; ++k) {
    kinds.push_back(static_cast<session::EffectKind>(k));
  }
  return kinds;
}

// Settings that exercise a kind hard: the most sections, voices and stages, and
// parameters away from neutral so every processor changes the signal.
inline session::Effect heavy_effect(session::EffectKind kind) {
  using session::EffectKind;
  session::Effect effect = session::Effect::with_defaults(kind);
  auto set = [&](std::size_t index, float value) { effect.set_param(index, value); };
  switch (kind) {
    case EffectKind::Gain: set(0, -6.0F); break;
    case EffectKind::Equalizer:
      set(0, 1); set(3, 6); set(5, -4); set(8, 5); set(11, -3); set(14, 4); set(15, 1);
      break;
    case EffectKind::GraphicEq:
      for (std::size_t b = 0; b < 10; ++b) set(b, (b % 2 == 0) ? 6.0F : -6.0F);
      break;
    case EffectKind::Filter: set(0, 0); set(1, 2000); set(2, 4); set(3, 1); break;
    case EffectKind::Compressor: set(0, -40); set(1, 8); set(2, 1); break;
    case EffectKind::Limiter: set(0, -12); set(1, 12); break;
    case EffectKind::Gate: set(0, -3); break;  // above the 0.5 noise: the gate closes
    case EffectKind::DeEsser: set(0, 3000); set(1, -50); break;
    case EffectKind::Leveler: set(0, -10); break;
    case EffectKind::HumRemoval: set(0, 60); set(1, 20); break;
    case EffectKind::Reverb: set(0, 1); set(4, 0.6F); break;
    case EffectKind::Echo: set(0, 120); set(1, 0.7F); set(3, 1); break;
    case EffectKind::Chorus: set(1, 1); set(2, 6); break;
    case EffectKind::Flanger: set(2, -0.9F); break;
    case EffectKind::Phaser: set(1, 12); set(2, 0.9F); break;
    case EffectKind::Distortion: set(0, 30); break;
    case EffectKind::ChannelMixer: set(0, 4); set(1, 1.7F); break;
    case EffectKind::PitchShift: set(0, 7); set(1, 30); break;
    default: break;
  }
  return effect;
}

// Stores `value` into every float field, bypassing set_param's clamp, as a hostile
// session file could.
inline void set_every_float(session::Effect& effect, float value) {
  std::visit(
      [&](auto& record) {
        using Record = std::decay_t<decltype(record)>;
        for (const auto& slot : session::effect_table::Kind<Record>::slots) {
          std::visit(
              [&](auto member) {
                if constexpr (std::is_same_v<std::decay_t<decltype(record.*member)>, float>) {
                  record.*member = value;
                }
              },
              slot.member);
        }
      },
      effect.settings());
}

inline std::vector<float> noise(std::size_t frames, std::uint32_t seed, float amplitude = 0.5F) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<float> value(-amplitude, amplitude);
  std::vector<float> samples(frames);
  for (float& s : samples) {
    s = value(generator);
  }
  return samples;
}

inline std::vector<float> sine(std::size_t frames, double hz, double rate, float amplitude) {
  std::vector<float> samples(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    samples[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz *
                                                         static_cast<double>(i) / rate));
  }
  return samples;
}

inline ChannelList noise_channels(std::size_t channels, std::size_t frames, std::uint32_t seed) {
  ChannelList list;
  for (std::size_t c = 0; c < channels; ++c) {
    list.push_back(noise(frames, seed + static_cast<std::uint32_t>(c)));
  }
  return list;
}

inline std::vector<float*> pointers(ChannelList& channels) {
  std::vector<float*> result;
  for (auto& channel : channels) {
    result.push_back(channel.data());
  }
  return result;
}

// Processes [0, frames) in consecutive calls of the given lengths (the last call
// takes whatever is left).
inline void run_split(EffectProcessor& processor, ChannelList& channels,
                      std::span<const std::size_t> lengths) {
  const auto ptrs = pointers(channels);
  const std::size_t frames = channels.empty() ? 0 : channels[0].size();
  std::size_t position = 0;
  for (const std::size_t length : lengths) {
    const std::size_t end = std::min(frames, position + length);
    processor.process(ptrs, position, end);
    position = end;
  }
  processor.process(ptrs, position, frames);
}

inline void run_whole(EffectProcessor& processor, ChannelList& channels) {
  run_split(processor, channels, {});
}

// RMS of samples [from, to).
inline double rms(std::span<const float> samples, std::size_t from, std::size_t to) {
  double sum = 0.0;
  for (std::size_t i = from; i < to; ++i) {
    sum += static_cast<double>(samples[i]) * samples[i];
  }
  return std::sqrt(sum / static_cast<double>(to - from));
}

inline double to_db(double ratio) { return 20.0 * std::log10(ratio); }

}  // namespace sound_app::dsp::testing
