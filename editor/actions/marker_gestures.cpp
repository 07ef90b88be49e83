// The gestures on the active document's markers that make no step: a click on a marker row
// of the right panel, and a press on a marker flag, which arms its drag.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "base/saturating.h"
#include "editor/editor.h"
#include "editor/play/editor_play.h"
#include "engine/play/active_document.h"

namespace sound_app::editor {
namespace {

// The tracks area's timeline starts right of its track headers.
constexpr float kTrackHeaderWidth = 232.0f;

// The document frame under the pointer at `x` in window coordinates, saturated; none without
// an active tab or before the area was laid out.
std::optional<std::int64_t> pointer_frame(Editor& editor, float x, float header) {
  const document::DocumentTab* tab = editor.active();
  if (!tab || !*editor.area_bounds) return std::nullopt;
  const double local = static_cast<double>(x) - (*editor.area_bounds)->left() - header;
  return base::saturating_truncate<std::int64_t>(local * tab->frames_per_pixel + tab->view_start);
}

// pointer − start, saturated to the signed range.
std::int64_t offset_from(std::int64_t pointer, std::uint64_t start) {
  constexpr auto kLow = static_cast<__int128>(std::numeric_limits<std::int64_t>::min());
  constexpr auto kHigh = static_cast<__int128>(std::numeric_limits<std::int64_t>::max());
  return static_cast<std::int64_t>(std::clamp(static_cast<__int128>(pointer) - start, kLow, kHigh));
}

void begin_marker_drag(Editor& editor, std::size_t index, const std::vector<session::Marker>& markers,
                       std::int64_t pointer, EditorContext& cx) {
  if (index >= markers.size()) return;
  const std::uint64_t start = markers[index].start;
  editor.drag_mode = kDragMarker;
  editor.drag_payload = MarkerDrag{index, offset_from(pointer, start)};
  editor.set_play_position(start, false, cx);
}

}  // namespace

void Editor::click_marker(std::size_t index, std::uint64_t start, std::uint64_t end, std::size_t click_count,
                          EditorContext& cx) {
  document::DocumentTab* tab = active();
  if (!tab) return;
  if (click_count > 1) return open_marker_name_sheet(index, cx);
  if (start < end && !tab->is_session()) {
    document::ViewState view = tab->view;
    view.start = start;
    view.end = end;
    set_selection(std::move(view), cx);
  }
  set_play_position(start, false, cx);
  if (play_links) play::scroll_to_show(play_links->host, *active_tab, static_cast<double>(start));
  cx.notify();
}

void Editor::open_marker_name_sheet(std::size_t index, EditorContext& cx) {
  const std::vector<session::Marker> markers = active_markers();
  if (index >= markers.size()) return;
  open_name_sheet(sheets::NameKind::Marker, index, markers[index].name, cx);
}

void Editor::begin_marker_drag_tracks(std::size_t index, const ui::MouseDownEvent& event, EditorContext& cx) {
  const auto pointer = pointer_frame(*this, event.position.x, kTrackHeaderWidth);
  const session::Session* session = pointer ? active()->session() : nullptr;
  if (!session) return;
  begin_marker_drag(*this, index, {session->markers.begin(), session->markers.end()}, *pointer, cx);
}

void Editor::begin_marker_drag_wave(std::size_t index, const ui::MouseDownEvent& event, EditorContext& cx) {
  const auto pointer = pointer_frame(*this, event.position.x, 0.0f);
  if (!pointer) return;
  begin_marker_drag(*this, index, active_markers(), *pointer, cx);
}

}  // namespace sound_app::editor
