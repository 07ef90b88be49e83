#pragma once

// The four popup menus of the document area's neighbours, built each time their popover draws:
// the loudness targets, the effects a track's rack can add, a track's automation lanes and a
// track's own menu. Each item closes its popover; the menus hold only a weak editor handle, the
// track id and copies of the lanes.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "document/edits/automation_lanes.h"
#include "ui/app.h"
#include "ui/element.h"
#include "ui/kit/popover.h"

namespace sound_app::editor {

struct Editor;

// The lanes a track offers, each with its label, and the lane shown now.
struct LaneMenuOwner {
  ui::WeakEntity<Editor> editor;
  std::uint64_t track_id = 0;
  std::vector<std::pair<document::AutomationLane, std::string>> lanes;
  std::optional<document::AutomationLane> open;
};

struct TrackMenuOwner {
  ui::WeakEntity<Editor> editor;
  std::uint64_t track_id = 0;
};

// "target-Streaming" … "target-Audiobook", in the order of the loudness targets: stores the
// preferences' loudness target, then closes.
ui::AnyElement loudness_target_menu(const ui::kit::PopoverHandle& popup);
// One item per live effect, by its short name ("hum", "gate", …): dispatches OpenEffect, then
// closes.
ui::AnyElement insert_effect_menu(const ui::kit::PopoverHandle& popup);
// "lane-0" … with a check on the open lane, a separator after the pan lane when effect lanes
// follow, and "lane-hide" while a lane shows.
ui::AnyElement automation_lane_menu(const ui::kit::PopoverHandle& popup, const LaneMenuOwner& owner);
// "rename", "duplicate", a separator, "delete".
ui::AnyElement track_context_menu(const ui::kit::PopoverHandle& popup, const TrackMenuOwner& owner);

}  // namespace sound_app::editor
