#pragma once

// The fixed-size records that travel between the user-interface thread and the
// audio thread: commands one way, replaced objects the other.

#include <bit>
#include <cstdint>

namespace sound_app::engine {

enum class CommandKind : std::uint8_t {
  InstallGraph = 0,
  Play = 1,
  Stop = 2,
  Seek = 3,
  SetLoop = 4,
  SetPunch = 5,
  Record = 6,
  SetCaptureTarget = 7,
  SetInputMonitor = 8,
  Locate = 9,
  TrackVolume = 10,
  TrackPan = 11,
  TrackMute = 12,
  TrackSolo = 13,
  MasterVolume = 14,
  EffectParam = 15,
  Metronome = 16,
  CountIn = 17,
};

// Kinds from this one on end the audio thread's drain of the ring.
inline constexpr std::uint8_t kFirstUnknownCommandKind = 18;

// One command ring entry. Arguments a kind does not use are 0.
struct EngineCommand {
  std::uint8_t kind = 0;
  std::uint8_t flag = 0;
  // A number; for Metronome a 32-bit whole number stored bit for bit.
  float value = 0.0F;
  std::uint64_t word1 = 0;
  std::uint64_t word2 = 0;
  std::uint64_t word3 = 0;

  static EngineCommand of(CommandKind kind) {
    return EngineCommand{.kind = static_cast<std::uint8_t>(kind)};
  }
  CommandKind command_kind() const { return static_cast<CommandKind>(kind); }
  std::uint32_t value_bits() const { return std::bit_cast<std::uint32_t>(value); }

  friend bool operator==(const EngineCommand&, const EngineCommand&) = default;
};
static_assert(sizeof(EngineCommand) == 32);

// Two 32-bit floats in one word: `low` in bits 0..31, `high` in bits 32..63.
constexpr std::uint64_t pack_floats(float low, float high) {
  return static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(low)) |
         (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(high)) << 32);
}
constexpr float low_float(std::uint64_t word) {
  return std::bit_cast<float>(static_cast<std::uint32_t>(word));
}
constexpr float high_float(std::uint64_t word) {
  return std::bit_cast<float>(static_cast<std::uint32_t>(word >> 32));
}

// Kind 16: `value` holds the whole number whose bit 0 is the on switch; word1 the
// tempo (low half) and volume (high half); the low byte of word2 the beats per bar.
EngineCommand metronome_command(bool on, float tempo, float volume, std::uint8_t beats_per_bar);

// Kind 17: `value` the tempo; word1 the volume (low half) with the beats per bar
// in the next byte; word2 the count-in length in frames.
EngineCommand count_in_command(float tempo, float volume, std::uint8_t beats_per_bar,
                               std::uint64_t length_frames);

enum class ReturnTag : std::uint8_t {
  Graph = 0,
  CaptureTarget = 1,
  InputMonitor = 2,
};

// One return ring entry: an object the audio thread replaced, in the words of the
// command that brought it.
struct ReturnedObject {
  ReturnTag tag = ReturnTag::Graph;
  std::uint64_t word1 = 0;
  std::uint64_t word2 = 0;
  std::uint64_t word3 = 0;
};

}  // namespace sound_app::engine
