#pragma once

#include <cstdint>
#include <vector>

#include "engine/mix_graph.h"

namespace sound_app::editor::play {

// What the installed graph plays.
struct PlaySource {
  std::vector<engine::StripRef> strips;  // tracks, buses, master, in meter order
  std::uint64_t step_id = 0;  // the history step the graph was built from; 0 for a preview
  std::uint32_t tab_id = 0;   // 0 for the empty session behind a take into a new document
  std::uint32_t sample_rate = 0;  // the rate of every document position handed over
  bool preview = false;  // a rack preview, or the empty session of a take into a new document
};

}  // namespace sound_app::editor::play
