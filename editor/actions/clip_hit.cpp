// The clip hit test of the tracks area.

#include <cmath>
#include <limits>

#include "editor/area/area_helpers.h"
#include "editor/area/tracks_geometry.h"
#include "editor/editor.h"

namespace sound_app::editor {
namespace {

// A row's clips are hit from 8 px below its top up to 92 px; the fade handles only down to 18 px.
constexpr float kClipBandTop = 8.0f;
constexpr float kClipBandBottom = 92.0f;
constexpr float kHandleBandBottom = 18.0f;
constexpr float kHandleReach = 10.0f;
constexpr float kEdgeReach = 7.0f;

// The order decides where zones overlap: fade handles first, then the left edge, then the right.
// With a fade in of length 0 its handle sits on the clip's left side, so a press 3 px in gives
// FadeIn at y 10 but LeftEdge at y 30.
ClipPart part_at(const session::Clip& clip, double left, double right, double x, float y_in_row, double frames_per_px) {
  if (y_in_row < kHandleBandBottom) {
    if (std::abs(x - (left + static_cast<double>(clip.fade_in.length) / frames_per_px)) < kHandleReach) {
      return ClipPart::FadeIn;
    }
    if (std::abs(x - (right - static_cast<double>(clip.fade_out.length) / frames_per_px)) < kHandleReach) {
      return ClipPart::FadeOut;
    }
  }
  // In a clip 10 px wide, a press 5 px in is within reach of both edges, and the left one wins.
  if (x - left < kEdgeReach) return ClipPart::LeftEdge;
  if (right - x < kEdgeReach) return ClipPart::RightEdge;
  return ClipPart::Body;
}

}  // namespace

std::uint64_t clip_end(const session::Clip& clip) {
  constexpr std::uint64_t kLast = std::numeric_limits<std::uint64_t>::max();
  // Compares before adding, since start + length could wrap round to a small frame.
  return clip.length > kLast - clip.start ? kLast : clip.start + clip.length;
}

std::optional<ClipHit> Editor::clip_at_point(float x, float y) const {
  const document::DocumentTab* tab = tab_in_view();
  const session::Session* session = tab ? tab->session() : nullptr;
  if (!session) return std::nullopt;
  const float content_y = y - kTracksRulerHeight + tab->track_scroll;
  const std::optional<std::size_t> row = track_row_at(session->tracks, tab->automation_lanes, content_y);
  // A row index past the tracks counts as no hit, which keeps the indexing below in range.
  if (!row || *row >= session->tracks.size()) return std::nullopt;
  const float y_in_row = content_y - track_row_top(session->tracks, tab->automation_lanes, *row);
  if (y_in_row < kClipBandTop || y_in_row >= kClipBandBottom) return std::nullopt;
  const double fpp = tab->frames_per_pixel;
  const auto to_x = [&](std::uint64_t frame) {
    return (static_cast<double>(frame) - tab->view_start) / fpp + kTrackHeaderWidth;
  };
  const auto& clips = session->tracks[*row].clips;
  // Runs backwards so that the later clip in the list wins where two overlap. The decrement inside
  // the condition lets the unsigned index stop at 0 and copes with an empty list.
  for (std::size_t i = clips.size(); i-- > 0;) {
    const session::Clip& clip = clips[i];
    const double left = to_x(clip.start);
    const double right = to_x(clip_end(clip));
    if (x < left || x > right) continue;
    return ClipHit{clip.id, *row, part_at(clip, left, right, x, y_in_row, fpp)};
  }
  return std::nullopt;
}

}  // namespace sound_app::editor
