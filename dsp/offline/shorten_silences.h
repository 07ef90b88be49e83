#pragma once

#include "dsp/audio_buffer.h"

namespace sound_app::dsp {

// Shortens every pause of at least max(min_silence_ms, keep_ms) (10 ms blocks with no
// sample above silence_db in any channel) to keep_ms: its first half stays, crossfaded
// (at most 5 ms) into the last half. A NaN silence_db finds no pause.
void shorten_silences(AudioBuffer& buffer, float silence_db, float min_silence_ms,
                      float keep_ms);

}  // namespace sound_app::dsp
