#pragma once

// The editor's 40 ms tick: it keeps the editor in step with the engine and
// drives the autosave journal on every 12th run.

#include "engine/play/play_host.h"
#include "engine/play/play_services.h"
#include "engine/play/play_state.h"

namespace sound_app::editor::play {

inline constexpr unsigned kJournalRunEvery = 12;

// One run: the click track, the player step (or the falling meters), the
// master peak hold, following the play position and, on journal runs, the
// unsaved-work flag, the end of the edit-merge window and the journal pass.
void tick(PlayState& state, PlayHost& host, PlayServices& services, JournalPass& journal,
          bool journal_run);

// The larger of two levels; a level that is not a number is passed over.
float larger_level(float a, float b);

}  // namespace sound_app::editor::play
