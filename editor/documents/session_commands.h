#pragma once

// The argument records of the editor's one-gesture session commands.

#include <cstdint>
#include <string>

#include "document/edits/automation_lanes.h"
#include "session/media_ref.h"

namespace sound_app::editor {

struct ClipMove {
  std::uint64_t clip_id = 0;
  std::uint64_t target_track = 0;  // index in the session's track list
  std::uint64_t start = 0;
};

struct AutomationPointEdit {
  document::AutomationLane lane;
  std::uint64_t track_id = 0;
  std::uint64_t point = 0;  // index in the lane's points
  std::uint64_t at = 0;
  float value = 0.0f;
};

struct TakePlacement {
  // 0 lays the take over what is on the track; any other value first clears its span.
  std::uint64_t mode = 0;
  session::MediaRef media;  // its id is given here
  std::string name;
  std::uint64_t track_id = 0;
  std::uint64_t start = 0;   // at the session's rate
  std::uint64_t length = 0;  // at the session's rate
};

}  // namespace sound_app::editor
