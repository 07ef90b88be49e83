#pragma once

#include <cstdint>
#include <expected>

#include "base/audio_error.h"
#include "dsp/audio_buffer.h"

namespace sound_app::dsp {

// A speech-like mono test signal at 48 kHz: three formant partials of `pitch_hz` with a
// slow vibrato, shaped into syllables of about 0.2 s in a 2.6 s cycle with a pause, over a
// faint noise floor. The same seed gives the same signal. Fails "duration out of range"
// above 86400 s.
[[nodiscard]] std::expected<AudioBuffer, base::AudioError> synth_demo_voice(std::uint32_t seed,
                                                                            double seconds,
                                                                            float pitch_hz);

}  // namespace sound_app::dsp
