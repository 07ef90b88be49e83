// Over the rows: the ruler band with its ticks and times, the session markers' lines and
// flags, and the playhead with its time tag.

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/saturating.h"
#include "editor/area/tracks_scene_parts.h"
#include "editor/window/time_text.h"

namespace sound_app::editor {
namespace {

using tracks_paint::Fill;

constexpr float kTickTop = 36.0f;
constexpr float kTickHeight = 8.0f;
// This is 60 px left of the timeline's edge: ticks are drawn from here on, their times only from
// the edge.
constexpr float kTickMarksFrom = 172.0f;
constexpr float kLabelGap = 4.0f;
// Bounds the work at any zoom: the loop visits at most 401 ticks.
constexpr std::uint64_t kMostTicksAfterFirst = 400;
constexpr float kPlayheadTop = 32.0f;
constexpr float kPlayheadWidth = 2.0f;
constexpr float kTagGap = 3.0f;

ui::Bounds rect(float x, float y, float w, float h) { return {{x, y}, {w, h}}; }

void ruler(TracksScene& scene, const TracksFrame& frame) {
  const AreaColours& c = frame.colours;
  const float w = std::max(frame.width, 0.0f);
  scene.items.push_back(Fill{rect(0, 0, w, kTracksRulerHeight), c.ruler_background, 0.0f});
  scene.items.push_back(Fill{rect(0, kTracksRulerHeight - 1, w, 1), c.separator, 0.0f});
  // A session without a sample rate counts as 1 Hz, which keeps the divisions below defined.
  const std::uint32_t whole_rate = std::max<std::uint32_t>(frame.session.sample_rate, 1);
  const double rate = whole_rate;
  const double step = ruler_step(whole_rate, frame.frames_per_px);
  const double s0 = frame.view_start / rate;
  const double s1 = (frame.lane_width * frame.frames_per_px + frame.view_start) / rate;
  // Ticks are numbered from time 0. With a step of 1 s, a view from 2.5 s to 7.2 s gives k0 = 2
  // and last = 8, one tick on or beyond each edge.
  const auto k0 = base::saturating_truncate<std::uint64_t>(std::max(std::floor(s0 / step), 0.0));
  const auto last = base::saturating_truncate<std::uint64_t>(std::ceil(s1 / step));
  const std::uint64_t k1 =
      std::min(last, k0 + std::min(kMostTicksAfterFirst, std::numeric_limits<std::uint64_t>::max() - k0));
  // The negated comparison also leaves when s1 is not a number. The band and its separator are
  // already in the scene by then.
  if (k1 < k0 || !(s1 >= 0)) return;
  // The loop ends on equality after its body, so it stops even if k1 is the greatest 64-bit value,
  // where k <= k1 would never fail.
  for (std::uint64_t k = k0;; ++k) {
    // Each time is computed from its number, so rounding errors do not add up from tick to tick.
    const double seconds = static_cast<double>(k) * step;
    const float x = track_frame_x(seconds * rate, frame.view_start, frame.frames_per_px);
    if (x >= kTickMarksFrom && x < frame.width) {
      scene.items.push_back(Fill{rect(x, kTickTop, 1, kTickHeight), c.tick, 0.0f});
      if (x >= kTrackHeaderWidth) scene.ruler_labels.push_back({x + kLabelGap, format_ruler_time(seconds, step)});
    }
    if (k == k1) break;
  }
}

void markers(TracksScene& scene, const TracksFrame& frame) {
  const float line_height = std::max(frame.height - kTracksRulerHeight, 0.0f);
  for (std::size_t i = 0; i < frame.session.markers.size(); ++i) {
    const session::Marker& marker = frame.session.markers[i];
    const float x = track_frame_x(static_cast<double>(marker.start), frame.view_start, frame.frames_per_px);
    if (!(x >= kTrackHeaderWidth && x < frame.width)) continue;
    scene.items.push_back(Fill{rect(x, kTracksRulerHeight, 1, line_height), kSessionMarkerOrange, 0.0f});
    // The flag keeps the marker's index in the session's list, so skipped markers must still be
    // counted.
    scene.flags.push_back({i, x, marker.name});
  }
}

void playhead(TracksScene& scene, const TracksFrame& frame) {
  const float x = track_frame_x(static_cast<double>(frame.play_position), frame.view_start, frame.frames_per_px);
  // Outside the timeline neither the line nor the time tag is set.
  if (!(x >= kTrackHeaderWidth && x < frame.width)) return;
  scene.items.push_back(Fill{rect(x - 0.5f, kPlayheadTop, kPlayheadWidth, std::max(frame.height - kPlayheadTop, 0.0f)),
                             frame.colours.primary, 0.0f});
  scene.tag = PlayheadTag{x + kTagGap, position_text(frame.play_position, frame.session.sample_rate)};
}

}  // namespace

// All three append to the same item list, so the order of the calls is the order of the items:
// band and ticks, marker lines, playhead.
void add_ruler_markers_playhead(TracksScene& scene, const TracksFrame& frame) {
  ruler(scene, frame);
  markers(scene, frame);
  playhead(scene, frame);
}

}  // namespace sound_app::editor
