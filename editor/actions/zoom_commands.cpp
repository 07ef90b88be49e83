// The zoom commands of the document area: stepwise about the playhead, to the selection and to
// the whole document. None of them is a history step.

#include <algorithm>
#include <cstdint>
#include <optional>

#include "document/edits/session_edits.h"
#include "editor/actions/view_zoom.h"
#include "editor/editor.h"
#include "engine/frames.h"

namespace sound_app::editor {
namespace {

// Zoomed to a range, the view starts this share of the range before it.
constexpr double kFrontMargin = 0.02;
// A session's extent is at least this many seconds, with a twentieth of its length after it.
constexpr std::uint64_t kLeastSessionSeconds = 10;
constexpr std::uint64_t kSessionTailDivisor = 20;

// The zoom that fits `frames` into the view: over 0.96 of its width (50 px at least), worked
// out in single precision, and never closer than 1/32 frame a pixel.
double fitted_frames_per_pixel(const document::DocumentTab& tab, double frames) {
  const float width = std::max(tab.view_width, kNarrowestFitWidth) * kFitShare;
  return std::max(frames / static_cast<double>(width), kMinFramesPerPixel);
}

// What zooming to the selection frames: the first selected clip of a session, else a
// non-empty selection; and the document's length, a framed clip's end included.
struct FramedRange {
  double start = 0;
  double frames = 0;
  double length = 0;
};

std::optional<FramedRange> framed_range(const document::DocumentTab& tab) {
  const std::uint64_t length = tab.length_frames();
  const session::Session* session = tab.session();
  if (session && !tab.view.selected_clips.empty()) {
    if (const auto place = document::find_clip(session->tracks, tab.view.selected_clips.front())) {
      const session::Clip& clip = session->tracks[place->track].clips[place->clip];
      const std::uint64_t end = engine::saturating_add(clip.start, clip.length);
      return FramedRange{static_cast<double>(clip.start), static_cast<double>(std::max<std::uint64_t>(clip.length, 1)),
                         static_cast<double>(std::max(length, end))};
    }
  }
  if (tab.view.selection_empty()) return std::nullopt;
  return FramedRange{static_cast<double>(tab.view.start), static_cast<double>(tab.view.end - tab.view.start),
                     static_cast<double>(length)};
}

// A single file shows one second at least; a session ten, and room after its last clip.
std::uint64_t whole_extent(const document::DocumentTab& tab) {
  const std::uint64_t length = tab.length_frames();
  if (!tab.is_session()) return std::max<std::uint64_t>(length, tab.sample_rate());
  return std::max(std::uint64_t{tab.sample_rate()} * kLeastSessionSeconds,
                  engine::saturating_add(length, length / kSessionTailDivisor));
}

}  // namespace

void Editor::zoom_by(double factor, EditorContext& cx) {
  document::DocumentTab* tab = active();
  if (!tab) return;
  const auto playhead = static_cast<float>((static_cast<double>(play.play_position) - tab->view_start) /
                                           tab->frames_per_pixel);
  const bool visible = playhead >= 0.0f && playhead < tab->view_width;
  zoom_view(*tab, factor, visible ? playhead : 0.5 * tab->view_width);
  cx.notify();
}

void Editor::zoom_selection(EditorContext& cx) {
  document::DocumentTab* tab = active();
  if (!tab) return;
  if (const std::optional<FramedRange> range = framed_range(*tab)) {
    tab->frames_per_pixel = fitted_frames_per_pixel(*tab, range->frames);
    const double half_view = 0.5 * tab->view_width * tab->frames_per_pixel;
    tab->view_start = std::min(std::max(0.0, range->length - half_view),
                               std::max(0.0, range->start - kFrontMargin * range->frames));
  }
  cx.notify();
}

void Editor::zoom_all(EditorContext& cx) {
  document::DocumentTab* tab = active();
  if (!tab) return;
  const auto extent = static_cast<double>(std::max<std::uint64_t>(whole_extent(*tab), 1));
  tab->frames_per_pixel = fitted_frames_per_pixel(*tab, extent);
  tab->view_start = 0;
  tab->track_scroll = 0;
  cx.notify();
}

}  // namespace sound_app::editor
