#pragma once

// The 32 effects of the rack, favourites, presets and assistant tools. The numbers
// are fixed: parameter tables, presets and stored favourites rely on them. Twenty run
// in real time as an Effect; the other twelve are offline operations on one file.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "session/effect_kinds.h"

namespace sound_app::dsp {

enum class RackEffectId : std::uint8_t {
  NoiseReduction = 0,
  AdaptiveNoise = 1,
  Hum = 2,
  Hiss = 3,
  Clicks = 4,
  Clipping = 5,
  Gate = 6,
  Leveler = 7,
  Compressor = 8,
  Limiter = 9,
  MatchLoudness = 10,
  Normalize = 11,
  Amplify = 12,
  FadeIn = 13,
  FadeOut = 14,
  Equalizer = 15,
  GraphicEq = 16,
  Filter = 17,
  DeEsser = 18,
  Distortion = 19,
  Reverb = 20,
  Echo = 21,
  Chorus = 22,
  Flanger = 23,
  Phaser = 24,
  Pitch = 25,
  Stretch = 26,
  Speed = 27,
  Reverse = 28,
  ChannelMixer = 29,
  Invert = 30,
  RemoveDc = 31,
};

inline constexpr std::size_t kRackEffectCount = 32;

// The identifier texts in number order, as written in JSON.
inline constexpr std::array<std::string_view, kRackEffectCount> kRackEffectTexts{
    "noise_reduction", "adaptive_noise", "hum",        "hiss",       "clicks",
    "clipping",        "gate",           "leveler",    "compressor", "limiter",
    "match_loudness",  "normalize",      "amplify",    "fade_in",    "fade_out",
    "equalizer",       "graphic_eq",     "filter",     "de_esser",   "distortion",
    "reverb",          "echo",           "chorus",     "flanger",    "phaser",
    "pitch",           "stretch",        "speed",      "reverse",    "channel_mixer",
    "invert",          "remove_dc",
};

constexpr std::size_t index_of(RackEffectId id) { return static_cast<std::size_t>(id); }

constexpr std::string_view rack_effect_text(RackEffectId id) {
  return kRackEffectTexts[index_of(id)];
}

// The identifier of exactly this text: no case folding, trimming or prefixes.
std::optional<RackEffectId> rack_effect_from_text(std::string_view text);

// The Effect kind a real-time identifier runs as; none for the offline ones.
constexpr std::optional<session::EffectKind> realtime_kind(RackEffectId id) {
  using K = session::EffectKind;
  switch (id) {
    case RackEffectId::Hum: return K::HumRemoval;
    case RackEffectId::Gate: return K::Gate;
    case RackEffectId::Leveler: return K::Leveler;
    case RackEffectId::Compressor: return K::Compressor;
    case RackEffectId::Limiter: return K::Limiter;
    case RackEffectId::Amplify: return K::Gain;
    case RackEffectId::Equalizer: return K::Equalizer;
    case RackEffectId::GraphicEq: return K::GraphicEq;
    case RackEffectId::Filter: return K::Filter;
    case RackEffectId::DeEsser: return K::DeEsser;
    case RackEffectId::Distortion: return K::Distortion;
    case RackEffectId::Reverb: return K::Reverb;
    case RackEffectId::Echo: return K::Echo;
    case RackEffectId::Chorus: return K::Chorus;
    case RackEffectId::Flanger: return K::Flanger;
    case RackEffectId::Phaser: return K::Phaser;
    case RackEffectId::Pitch: return K::PitchShift;
    case RackEffectId::ChannelMixer: return K::ChannelMixer;
    case RackEffectId::Invert: return K::Invert;
    case RackEffectId::RemoveDc: return K::RemoveDc;
    default: return std::nullopt;
  }
}

constexpr bool is_realtime(RackEffectId id) { return realtime_kind(id).has_value(); }

// The identifier that describes an Effect kind (gain is amplify, hum_removal is hum,
// pitch_shift is pitch).
RackEffectId rack_effect_of(session::EffectKind kind);

// The identifier's label in the current language.
std::string_view effect_label(RackEffectId id);

}  // namespace sound_app::dsp
