// The zoom commands of the document area: stepwise about the playhead, to the selection and to
// the whole document. None of them is a history step.

#include <algorithm>

#include "editor/actions/view_zoom.h"
#include "editor/editor.h"

namespace sound_app::editor {
namespace {

// Shows frames [start, start + frames) across the view.
void show_frames(document::DocumentTab& tab, double start, double frames) {
  const float width = std::max(tab.view_width, 1.0f);
  tab.frames_per_pixel = std::clamp(frames / width, kMinFramesPerPixel,
                                    max_frames_per_pixel(tab.length_frames(), tab.view_width));
  tab.view_start = start;
  Editor::clamp_view_start(tab);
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
  if (!tab || tab->view.selection_empty()) return;
  show_frames(*tab, static_cast<double>(tab->view.start), static_cast<double>(tab->view.end - tab->view.start));
  cx.notify();
}

void Editor::zoom_all(EditorContext& cx) {
  document::DocumentTab* tab = active();
  if (!tab) return;
  show_frames(*tab, 0.0, static_cast<double>(std::max<std::uint64_t>(tab->length_frames(), 1)));
  cx.notify();
}

}  // namespace sound_app::editor
