#pragma once

// A mixer value heard at once: the command goes to the running mix of the tab, and the mix then
// counts as built from the tab's current step, so that the change hook leaves it playing.

#include <cstdint>

#include "editor/editor.h"
#include "engine/engine_command.h"

namespace sound_app::editor {

// Sends `command` when the player has its engine and the mix it holds is tab `tab_id`'s own,
// installed for playback (not for a recording or a preview), playing or paused; a refused send is
// ignored. Run after the step and before the change hook.
void send_to_playing_mix(Editor& editor, std::uint32_t tab_id, const engine::EngineCommand& command);

}  // namespace sound_app::editor
