#pragma once

// The snapping of a dragged position in a session to the nearest edge within reach.

#include <cstdint>
#include <optional>

#include "session/session.h"

namespace sound_app::editor {

struct SnapSetup {
  bool enabled = false;
  const session::Session* session = nullptr;
  std::uint64_t distance = 0;  // frames; candidates at most this far win
  std::uint64_t play_position = 0;
};

// The nearest of 0, the play position, the markers' starts and the clips' starts and ends (the
// clip `excluded` skipped), tried in that order, a later one winning only when strictly nearer;
// the position itself when snapping is off or nothing is within reach.
std::uint64_t snap_to_edges(std::uint64_t position, const SnapSetup& setup, std::optional<std::uint64_t> excluded);

}  // namespace sound_app::editor
