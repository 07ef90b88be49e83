// A track's automation lane under its row: the band, the line through the points, a dot on
// each point and the lane's name.

#include <algorithm>

#include "editor/area/tracks_scene_parts.h"

namespace sound_app::editor {
namespace {

using tracks_paint::Fill;
using tracks_paint::Stroke;

// The tops here count from the row's top, not the area's. The lane begins under the 100 px row,
// and the 44 px band leaves 6 px free above and below it in the 56 px lane.
constexpr float kLaneTop = 100.0f;
constexpr float kBandTop = 106.0f;
constexpr float kBandHeight = 44.0f;
constexpr float kLabelLeft = 240.0f;
constexpr float kLabelTop = 104.0f;
constexpr float kLineWidth = 2.0f;
constexpr float kDotSize = 8.0f;
// Replaces the width of a range whose ends coincide, so that y_of does not divide by zero.
constexpr float kLeastSpan = 0.000001f;

// The points of the lane and the value it holds without any.
struct LaneValues {
  const session::Automation* automation = nullptr;
  float current = 0.0f;
};

// The pointer refers into the track's own data, so the result must not outlive the track or a
// change to its inserts.
LaneValues lane_values(const session::Track& track, const document::AutomationLane& lane) {
  switch (lane.kind) {
    case document::LaneKind::Volume: return {&track.strip.volume_automation, track.strip.volume_db};
    case document::LaneKind::Pan: return {&track.strip.pan_automation, track.strip.pan};
    case document::LaneKind::EffectParameter: break;
  }
  const auto index = document::find_insert(track.inserts, lane);
  // A lane whose insert is not found gets a null pointer and 0, which draws as a flat line.
  if (!index) return {};
  const session::Insert& insert = track.inserts[*index];
  const auto automation = insert.automation.find(lane.param);
  return {automation == insert.automation.end() ? nullptr : &automation->second,
          insert.effect.param(lane.param).value_or(0.0f)};
}

}  // namespace

void add_automation_lane(TracksScene& scene, const TracksFrame& frame, const session::Track& track,
                         const document::AutomationLane& lane, float top) {
  const document::LaneRange range = document::value_range(track.inserts, lane);
  const auto y_of = [&](float v) {
    // The clamp holds a value outside the range at the band's edge. In a range of -60 to 0, the
    // value -15 has the share 0.75 and lies 11 px below the band's top.
    const float share = std::clamp((v - range.min) / std::max(range.max - range.min, kLeastSpan), 0.0f, 1.0f);
    return (1 - share) * kBandHeight + top + kBandTop;
  };
  const auto x_of = [&](std::uint64_t at) {
    return track_frame_x(static_cast<double>(at), frame.view_start, frame.frames_per_px);
  };
  const ui::Hsla colour = track_color(frame.session, track.id, track.kind);
  scene.items.push_back(
      Fill{{{kTrackHeaderWidth, top + kLaneTop}, {frame.lane_width, kTrackLaneHeight}}, frame.colours.lane_background, 0.0f});
  const LaneValues values = lane_values(track, lane);
  // A named empty list, so that the reference below has something to bind to that lives until the
  // end of the function.
  const std::vector<session::AutoPoint> none;
  const std::vector<session::AutoPoint>& points = values.automation ? values.automation->points : none;
  Stroke line{{}, colour, kLineWidth};
  if (points.empty()) {
    line.points = {{kTrackHeaderWidth, y_of(values.current)}, {frame.width, y_of(values.current)}};
  } else {
    // The first value also holds before the first point and the last value after the last point,
    // so the line runs on flat to both edges of the timeline.
    line.points.push_back({kTrackHeaderWidth, y_of(points.front().value)});
    for (const session::AutoPoint& p : points) line.points.push_back({x_of(p.at), y_of(p.value)});
    line.points.push_back({frame.width, y_of(points.back().value)});
  }
  scene.items.push_back(std::move(line));
  // Half the dot's size centres it on its point.
  const float half = kDotSize / 2;
  for (const session::AutoPoint& p : points) {
    scene.items.push_back(Fill{{{x_of(p.at) - half, y_of(p.value) - half}, {kDotSize, kDotSize}}, colour, half});
  }
  scene.row_labels.push_back(
      {RowLabel::Kind::Lane, kLabelLeft, top + kLabelTop, 0.0f, automation_lane_label(track.inserts, lane)});
}

}  // namespace sound_app::editor
