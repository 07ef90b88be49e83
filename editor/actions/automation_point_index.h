#pragma once

#include <cstddef>
#include <cstdint>

#include "document/edits/automation_lanes.h"
#include "session/track.h"

namespace sound_app::editor {

// The index of the first point of the track's lane at exactly `position`; 0 when the lane
// (its insert, its parameter or its automation) or such a point does not exist.
std::size_t automation_point_index(const document::AutomationLane& lane, std::uint64_t position,
                                   const session::Track& track);

}  // namespace sound_app::editor
