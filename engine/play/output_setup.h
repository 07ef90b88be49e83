#pragma once

// Making, tuning and giving up the editor's player.

#include "engine/play/play_services.h"
#include "engine/play/play_state.h"

namespace sound_app::editor::play {

// Opens the preferred output, or with SOUND_NO_AUDIO set (to anything) makes an
// engine of its own at 48000 Hz in blocks of 1024 frames, and sends the click
// track. False after a failure, which is logged and shown.
bool ensure_output_stream(PlayState& state, PlayServices& services);

// Sends the metronome preferences when they differ from what was last sent; a
// refused send is logged and tried again on the next call.
void set_click_track(PlayState& state, PlayServices& services);

}  // namespace sound_app::editor::play
