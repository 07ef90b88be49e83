#pragma once

// What the transport bar reads of the editor besides its fields.

#include <array>

#include "editor/editor.h"

namespace sound_app::editor {

// What the audio thread last published; both false without a player.
struct TransportFlags {
  bool playing = false;
  bool counting_in = false;
};
TransportFlags transport_flags(const Editor& editor);

// The recording meter's level: the louder input, passing over one that is no number.
float louder_input(std::array<float, 2> levels);

}  // namespace sound_app::editor
