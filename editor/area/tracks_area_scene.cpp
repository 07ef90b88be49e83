/*
 * Turns a frame snapshot into painting instructions and overlay texts by walking the track rows
 * from top to bottom. media_in_view and tracks_area_scene share one row walk, so a caller can
 * first collect the media of those rows, put their buffers in the frame and then build the scene
 * for the same rows; scroll, height and open lanes must stay the same in between. Items are
 * appended back to front, because they are painted in list order.
 */
#include "editor/area/tracks_area_scene.h"

#include <algorithm>

#include "editor/area/tracks_scene_parts.h"

namespace sound_app::editor {
namespace {

using tracks_paint::Fill;

constexpr float kSelectedRowAlpha = 0.35f;
constexpr float kHintGap = 10.0f;

float pitch_of(const TracksFrame& frame, const session::Track& track) {
  return frame.open_lanes.contains(track.id) ? kTrackRowWithLaneHeight : kTrackRowHeight;
}

// Calls row(track, top) for every track whose row is laid out; returns the bottom of the last row.
template <typename Row>
float each_row_in_view(const TracksFrame& frame, Row&& row) {
  float top = kTracksRulerHeight - frame.track_scroll;
  for (const session::Track& track : frame.session.tracks) {
    const float pitch = pitch_of(frame, track);
    if (track_row_visible(top, pitch, frame.height)) row(track, top);
    // Rows out of view still advance the position, so the returned bottom covers the whole track
    // list.
    top += pitch;
  }
  return top;
}

bool holds_clips(const session::Session& session) {
  return std::ranges::any_of(session.tracks, [](const session::Track& track) { return !track.clips.empty(); });
}

}  // namespace

std::vector<std::uint64_t> media_in_view(const TracksFrame& frame) {
  std::vector<std::uint64_t> media;
  each_row_in_view(frame, [&](const session::Track& track, float) {
    for (const session::Clip& clip : track.clips) media.push_back(clip.media);
  });
  // std::unique drops adjacent repeats only, hence the sort: 7, 3, 7 becomes 3, 7, 7 and then 3,
  // 7.
  std::ranges::sort(media);
  media.erase(std::unique(media.begin(), media.end()), media.end());
  return media;
}

TracksScene tracks_area_scene(const TracksFrame& frame, TileCache& cache) {
  TracksScene scene;
  const AreaColours& c = frame.colours;
  scene.items.push_back(Fill{{{0, 0}, {std::max(frame.width, 0.0f), std::max(frame.height, 0.0f)}}, c.canvas, 0.0f});
  const float rows_end = each_row_in_view(frame, [&](const session::Track& track, float top) {
    const bool selected = frame.selected_track == track.id;
    const ui::Hsla background = selected ? c.primary_soft.with_alpha(c.primary_soft.a * kSelectedRowAlpha) : c.canvas;
    scene.items.push_back(Fill{{{kTrackHeaderWidth, top}, {frame.lane_width, kTrackRowHeight}}, background, 0.0f});
    scene.items.push_back(Fill{{{kTrackHeaderWidth, top + kTrackRowHeight - 1}, {frame.lane_width, 1}}, c.separator, 0.0f});
    add_track_clips(scene, frame, track, top, cache);
    add_recorded_take(scene, frame, track, top);
    if (const auto lane = frame.open_lanes.find(track.id); lane != frame.open_lanes.end()) {
      add_automation_lane(scene, frame, track, lane->second, top);
    }
  });
  // The hint needs free space below the last row; without tracks, rows_end is where the first row
  // would start.
  if (frame.height > rows_end) scene.hint = EmptyAreaHint{rows_end + kHintGap, !holds_clips(frame.session)};
  add_ruler_markers_playhead(scene, frame);
  return scene;
}

}  // namespace sound_app::editor
