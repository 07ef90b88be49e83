// A press in a track's open automation lane: grabs the point under the pointer, removes it on
// a double click, or adds a point there and grabs it so that the press goes on dragging it.

#include <algorithm>
#include <cmath>

#include "base/saturating.h"
#include "dsp/automation.h"
#include "editor/actions/automation_point_index.h"
#include "editor/area/area_helpers.h"
#include "editor/area/tracks_geometry.h"
#include "editor/editor.h"

namespace sound_app::editor {
namespace {

constexpr float kPointReach = 7.0f;
// Keeps place_of from dividing by zero when a range's min equals its max.
constexpr float kSmallestSpan = 0.000001f;

// The value's share of the range, counted from its min: 0.5 in a range of 0 to 2 gives 0.25.
float place_of(float value, const document::LaneRange& range) {
  return std::clamp((value - range.min) / std::max(range.max - range.min, kSmallestSpan), 0.0f, 1.0f);
}

// The index of the first point within reach of the pointer.
std::optional<std::size_t> point_at(const std::vector<session::AutoPoint>& points, const document::LaneRange& range,
                                    const document::DocumentTab& tab, ui::Point pointer, float lane_top) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double x = (static_cast<double>(points[i].at) - tab.view_start) / tab.frames_per_pixel + kTrackHeaderWidth;
    // The place is turned over because y grows downwards: the range's max sits at the top of the
    // value band.
    const float y = lane_top + kLaneValueInset + (1.0f - place_of(points[i].value, range)) * kLaneValueHeight;
    if (std::abs(x - pointer.x) < kPointReach && std::abs(y - pointer.y) < kPointReach) return i;
  }
  return std::nullopt;
}

void grab(Editor& editor, const document::AutomationLane& lane, std::uint64_t track_id, std::size_t point) {
  // The cast needs DragMode to give each lane kind the same number as LaneKind does.
  editor.drag_mode = static_cast<document::DragMode>(lane.kind);
  editor.drag_payload = AutomationPointDrag{lane, track_id, point};
}

}  // namespace

void Editor::edit_automation_point(std::uint64_t track_id, const document::AutomationLane& lane, int click_count,
                                   float x, float y, float lane_top, EditorContext& cx) {
  document::DocumentTab* tab = active();
  if (!tab || !tab->session()) return;
  // Changes to the points go into this copy, which is handed over only through record_edit. A
  // press that just grabs a point returns early, drops the copy and records no step.
  document::Document next = tab->document();
  session::Session& session = std::get<session::Session>(next.body);
  const auto found = std::ranges::find(session.tracks, track_id, &session::Track::id);
  if (found == session.tracks.end()) return;
  // Kept as a number because it is used again on the recorded document, where an iterator into
  // this copy would mean nothing.
  const auto index = static_cast<std::size_t>(found - session.tracks.begin());
  session::Track& track = session.tracks.edit(index);
  session::Automation* automation = document::lane_automation_mut(track, lane);
  if (!automation) return;
  const document::LaneRange range = document::value_range(track.inserts, lane);
  const std::optional<std::size_t> hit = point_at(automation->points, range, *tab, {x, y}, lane_top);
  if (hit && click_count < 2) {
    grab(*this, lane, track_id, *hit);
    return;
  }
  const std::string_view label = automation_point_label(static_cast<std::uint8_t>(lane.kind));
  if (hit) {
    automation->points.erase(automation->points.begin() + static_cast<std::ptrdiff_t>(*hit));
    // An effect parameter's automation is an entry in its insert's map, so an emptied entry is
    // erased too; volume and pan automation belong to the strip and stay as empty lists. The
    // automation pointer must not be used after this.
    if (automation->points.empty() && lane.kind == document::LaneKind::EffectParameter) {
      track.inserts[*document::find_insert(track.inserts, lane)].automation.erase(lane.param);
    }
    record_edit(label, std::move(next), tab->view, cx);
    return;
  }
  const std::uint64_t at = base::saturating_truncate<std::uint64_t>(
      std::max(tab->view_start + (x - kTrackHeaderWidth) * tab->frames_per_pixel, 0.0));
  // Reverses the mapping of place_of: a press halfway down a lane with range 0 to 2 asks for 1.0,
  // which clamp_value may still adjust. Presses above or below the value band count as its top or
  // bottom.
  const float place = std::clamp((y - lane_top - kLaneValueInset) / kLaneValueHeight, 0.0f, 1.0f);
  const float value = document::clamp_value(track.inserts, lane, range.min + (1.0f - place) * (range.max - range.min));
  dsp::insert_point(*automation, at, value);
  // A step that was not recorded leaves no new point to grab, so the press ends here.
  if (!record_edit(label, std::move(next), tab->view, cx)) return;
  // The press goes on dragging the point it made, found again in the recorded document.
  const session::Track& recorded = active()->session()->tracks[index];
  grab(*this, lane, track_id, automation_point_index(lane, at, recorded));
}

}  // namespace sound_app::editor
