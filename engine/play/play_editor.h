#pragma once

#include "engine/play/play_host.h"
#include "engine/play/play_services.h"
#include "engine/play/play_state.h"

namespace sound_app::editor::play {

// The editor as the play operations take it: its play state, its documents and
// window, and its services.
struct PlayEditor {
  PlayState& state;
  PlayHost& host;
  PlayServices& services;
};

}  // namespace sound_app::editor::play
