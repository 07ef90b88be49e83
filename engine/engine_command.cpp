/*
 * Packs the metronome and count-in settings into command records, placing tempo and volume
 * differently for each kind.
 */
#include "engine/engine_command.h"

namespace sound_app::engine {

EngineCommand metronome_command(bool on, float tempo, float volume, std::uint8_t beats_per_bar) {
  EngineCommand command = EngineCommand::of(CommandKind::Metronome);
  // With the switch on, the float's bits are 1, not the number 1.0, so it is read through
  // value_bits().
  command.value = std::bit_cast<float>(static_cast<std::uint32_t>(on ? 1U : 0U));
  command.word1 = pack_floats(tempo, volume);
  command.word2 = beats_per_bar;
  return command;
}

EngineCommand count_in_command(float tempo, float volume, std::uint8_t beats_per_bar,
                               std::uint64_t length_frames) {
  EngineCommand command = EngineCommand::of(CommandKind::CountIn);
  command.value = tempo;
  // Volume 0.5 with 4 beats gives 0x000000043F000000.
  command.word1 = static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(volume)) |
                  (static_cast<std::uint64_t>(beats_per_bar) << 32);
  command.word2 = length_frames;
  return command;
}

}  // namespace sound_app::engine
