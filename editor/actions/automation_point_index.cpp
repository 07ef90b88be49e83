/*
 * Resolves a lane to its automation on a track, then searches that list for an exact position. A
 * missing link on the way, from the insert to the map entry, gives a null pointer, which the
 * public function turns into 0.
 */
#include "editor/actions/automation_point_index.h"

#include <algorithm>

namespace sound_app::editor {
namespace {

const session::Automation* lane_points(const document::AutomationLane& lane, const session::Track& track) {
  switch (lane.kind) {
    case document::LaneKind::Volume: return &track.strip.volume_automation;
    case document::LaneKind::Pan: return &track.strip.pan_automation;
    case document::LaneKind::EffectParameter: break;
  }
  const auto insert = document::find_insert(track.inserts, lane);
  if (!insert) return nullptr;
  const session::Insert& found = track.inserts[*insert];
  // The parameter has to exist for this kind of effect, even if the map holds an entry for it.
  if (!session::Effect::param_range(found.effect.kind(), lane.param)) return nullptr;
  const auto automation = found.automation.find(lane.param);
  return automation == found.automation.end() ? nullptr : &automation->second;
}

}  // namespace

std::size_t automation_point_index(const document::AutomationLane& lane, std::uint64_t position,
                                   const session::Track& track) {
  const session::Automation* automation = lane_points(lane, track);
  if (!automation) return 0;
  const auto point = std::ranges::find(automation->points, position, &session::AutoPoint::at);
  // 0 stands for a miss as well as for the first point, so a caller has to know that the position
  // exists.
  return point == automation->points.end() ? 0 : static_cast<std::size_t>(point - automation->points.begin());
}

}  // namespace sound_app::editor
