#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "dsp/audio_buffer.h"
#include "session/effect.h"

namespace sound_app::dsp {

// Runs one real-time effect over frames [start, end) of the buffer, in place, through the
// processor that plays it live. The output lines up with the input even when the
// processor has latency, and a decay (reverb, echo) rings out onto the audio after the
// range for at most 30 s, stopping after 2.5 s below 0.00001; the buffer never grows.
// `channel_choice` holds one byte per channel, 0 for a channel to leave alone; channels
// past its end count as chosen, and no list chooses every channel.
void apply_effect_offline(AudioBuffer& buffer, const session::Effect& effect, std::uint64_t start,
                          std::uint64_t end,
                          const std::optional<std::vector<std::uint8_t>>& channel_choice);

}  // namespace sound_app::dsp
