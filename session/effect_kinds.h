/*
 * Declares one plain record per effect kind and the variant that holds one of them. Code elsewhere
 * casts the variant index to EffectKind and back, so the enumerators and the variant's
 * alternatives have to stand in the same order. Within a record the position of a field is its
 * parameter number, and its initialiser also serves as the reported default. Reordering fields or
 * kinds therefore changes what existing numbers mean.
 */
#pragma once

// The settings records of the twenty live effect kinds. Each record's fields are
// its parameters in parameter-number order; the member initialisers are the
// values a field takes when a stored effect leaves it out.

#include <cstdint>
#include <variant>

namespace sound_app::session {

// Values count from 0 as written, LowPass 0 to Notch 3, and a parameter carries that number as a
// float. The names in EnumNames<FilterKind> follow the same order.
enum class FilterKind : std::uint8_t { LowPass, HighPass, BandPass, Notch };

// Numbered 0 to 4 in the order of the names in EnumNames<MixerMode>; inserting a mode in the
// middle would renumber those after it.
enum class MixerMode : std::uint8_t { MixToMono, Swap, LeftOnly, RightOnly, Width };

// The kind number of an effect; the order is fixed and shared with the effect
// processors, the rack and stored sessions.
enum class EffectKind : std::uint8_t {
  Gain,
  Invert,
  RemoveDc,
  Equalizer,
  GraphicEq,
  Filter,
  Compressor,
  Limiter,
  Gate,
  DeEsser,
  Leveler,
  HumRemoval,
  Reverb,
  Echo,
  Chorus,
  Flanger,
  Phaser,
  Distortion,
  ChannelMixer,
  // Number 19, the last. A further kind needs an enumerator here, an alternative at the same
  // position in EffectSettings, a higher kEffectKindCount and its own slots.
  PitchShift,
};

// Sizes the tables that are indexed by kind number, and bounds the search for a tag.
inline constexpr std::size_t kEffectKindCount = 20;

struct Gain {
  float db = 0.0f;
  // Fields are compared by value, so a record holding a NaN is not equal even to itself; the same
  // goes for the other records with floats.
  friend bool operator==(const Gain&, const Gain&) = default;
};

struct Invert {
  // On by default, so a stored effect with nothing but its tag inverts, and the parameter reads as
  // 1.
  bool on = true;
  friend bool operator==(const Invert&, const Invert&) = default;
};

struct RemoveDc {
  float cutoff_hz = 5.0f;
  friend bool operator==(const RemoveDc&, const RemoveDc&) = default;
};

// Seventeen parameters, 0 to 16. The three bands take three numbers each from 4 on, in the order
// hz, db, q, so band2_db is 4 + 3 + 1 = 8. By default every gain is 0 dB and both pass switches
// are off.
struct Equalizer {
  bool high_pass = false;
  float high_pass_hz = 80.0f;
  float low_shelf_hz = 120.0f;
  float low_shelf_db = 0.0f;
  float band1_hz = 300.0f;
  float band1_db = 0.0f;
  float band1_q = 1.0f;
  float band2_hz = 1500.0f;
  float band2_db = 0.0f;
  float band2_q = 1.0f;
  float band3_hz = 5000.0f;
  float band3_db = 0.0f;
  float band3_q = 1.0f;
  float high_shelf_hz = 8000.0f;
  float high_shelf_db = 0.0f;
  bool low_pass = false;
  float low_pass_hz = 16000.0f;
  friend bool operator==(const Equalizer&, const Equalizer&) = default;
};

// Ten gains numbered 0 to 9 from b31 up, so b1k is parameter 5.
struct GraphicEq {
  float b31 = 0.0f;
  float b63 = 0.0f;
  float b125 = 0.0f;
  float b250 = 0.0f;
  float b500 = 0.0f;
  float b1k = 0.0f;
  float b2k = 0.0f;
  float b4k = 0.0f;
  float b8k = 0.0f;
  float b16k = 0.0f;
  friend bool operator==(const GraphicEq&, const GraphicEq&) = default;
};

// Mixes three parameter types: a choice, two floats and a switch. With the defaults, parameters 0
// to 3 read as 1, 100, 0.707 and 0.
struct Filter {
  FilterKind kind = FilterKind::HighPass;
  float freq_hz = 100.0f;
  float q = 0.707f;
  bool steep = false;
  friend bool operator==(const Filter&, const Filter&) = default;
};

struct Compressor {
  float threshold_db = -20.0f;
  float ratio = 3.0f;
  float attack_ms = 10.0f;
  float release_ms = 150.0f;
  float knee_db = 6.0f;
  float makeup_db = 0.0f;
  friend bool operator==(const Compressor&, const Compressor&) = default;
};

struct Limiter {
  float ceiling_db = -1.0f;
  float input_db = 0.0f;
  float release_ms = 100.0f;
  friend bool operator==(const Limiter&, const Limiter&) = default;
};

struct Gate {
  float threshold_db = -45.0f;
  float attack_ms = 2.0f;
  float release_ms = 200.0f;
  float reduction_db = -40.0f;
  friend bool operator==(const Gate&, const Gate&) = default;
};

struct DeEsser {
  float freq_hz = 6000.0f;
  float threshold_db = -30.0f;
  float max_reduction_db = 10.0f;
  friend bool operator==(const DeEsser&, const DeEsser&) = default;
};

struct Leveler {
  float target_db = -20.0f;
  float max_gain_db = 12.0f;
  float response_ms = 800.0f;
  friend bool operator==(const Leveler&, const Leveler&) = default;
};

struct HumRemoval {
  float mains_hz = 50.0f;
  // A whole number, so set_param rounds: 6.4 is stored as 6. The same holds for `voices` and
  // `stages` below.
  std::uint32_t harmonics = 6;
  float q = 30.0f;
  friend bool operator==(const HumRemoval&, const HumRemoval&) = default;
};

struct Reverb {
  float room = 0.6f;
  float damping = 0.4f;
  float predelay_ms = 20.0f;
  float width = 1.0f;
  float wet = 0.25f;
  float dry = 1.0f;
  friend bool operator==(const Reverb&, const Reverb&) = default;
};

struct Echo {
  float delay_ms = 350.0f;
  float feedback = 0.4f;
  float mix = 0.35f;
  bool ping_pong = false;
  friend bool operator==(const Echo&, const Echo&) = default;
};

struct Chorus {
  float rate_hz = 0.8f;
  float depth = 0.5f;
  std::uint32_t voices = 3;
  float mix = 0.45f;
  friend bool operator==(const Chorus&, const Chorus&) = default;
};

struct Flanger {
  float rate_hz = 0.3f;
  float depth = 0.7f;
  float feedback = 0.5f;
  float mix = 0.5f;
  friend bool operator==(const Flanger&, const Flanger&) = default;
};

struct Phaser {
  float rate_hz = 0.5f;
  std::uint32_t stages = 6;
  float feedback = 0.5f;
  float mix = 0.5f;
  friend bool operator==(const Phaser&, const Phaser&) = default;
};

struct Distortion {
  float drive_db = 12.0f;
  float tone_hz = 5000.0f;
  float mix = 1.0f;
  friend bool operator==(const Distortion&, const Distortion&) = default;
};

struct ChannelMixer {
  MixerMode mode = MixerMode::MixToMono;
  // Serialized whatever `mode` is, so switching modes does not lose the value.
  float width = 1.0f;
  friend bool operator==(const ChannelMixer&, const ChannelMixer&) = default;
};

// Two independent parameters: setting one never carries into the other. With 100 cents to a
// semitone, a shift of 1.5 semitones can be held as 1 and 50.
struct PitchShift {
  float semitones = 0.0f;
  float cents = 0.0f;
  friend bool operator==(const PitchShift&, const PitchShift&) = default;
};

// One alternative per kind, in kind-number order: the variant index is the kind number.
using EffectSettings =
    std::variant<Gain, Invert, RemoveDc, Equalizer, GraphicEq, Filter, Compressor, Limiter, Gate,
                 DeEsser, Leveler, HumRemoval, Reverb, Echo, Chorus, Flanger, Phaser, Distortion,
                 ChannelMixer, PitchShift>;

// Compares the number of alternatives only. Two swapped alternatives would still pass, so their
// order has to be kept in step with EffectKind by hand.
static_assert(std::variant_size_v<EffectSettings> == kEffectKindCount);

}  // namespace sound_app::session
