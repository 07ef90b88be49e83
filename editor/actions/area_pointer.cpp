/*
 * Turns a pointer position in the window into a place in the document area and that into a frame,
 * and requests keyboard focus through a flag on the editor.
 */
#include "editor/actions/area_pointer.h"

#include <algorithm>

#include "base/saturating.h"

namespace sound_app::editor {

std::optional<ui::Point> local_point(const Editor& editor, ui::Point window_point) {
  if (!editor.area_bounds->has_value()) return std::nullopt;
  const ui::Bounds& area = **editor.area_bounds;
  return ui::Point{window_point.x - area.left(), window_point.y - area.top()};
}

std::uint64_t frame_at(const document::DocumentTab& tab, float x, float header) {
  // With view_start 1000 and 10 frames per pixel, 50 px past the header is frame 1500.
  return base::saturating_truncate<std::uint64_t>(std::max(tab.view_start + (x - header) * tab.frames_per_pixel, 0.0));
}

void take_focus(Editor& editor, EditorContext& cx) {
  editor.focus_document_area = true;
  cx.notify();
}

}  // namespace sound_app::editor
