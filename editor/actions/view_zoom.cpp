/*
 * Changes a tab's zoom and scroll position in place; both changes move view_start freely first and
 * then leave it to Editor::clamp_view_start to bring it back into range.
 */
#include "editor/actions/view_zoom.h"

#include <algorithm>
#include <cmath>

#include "editor/editor.h"

namespace sound_app::editor {
namespace {

constexpr double kZoomOutHeadRoom = 1.5;

}  // namespace

double max_frames_per_pixel(std::uint64_t length, float width) {
  const double frames = static_cast<double>(std::max<std::uint64_t>(length, 1));
  return std::max(frames / std::max(width, kNarrowestFitWidth), 1.0) * kZoomOutHeadRoom;
}

void zoom_view(document::DocumentTab& tab, double factor, double anchor) {
  if (!std::isfinite(factor) || factor <= 0.0 || !std::isfinite(anchor)) return;
  const double old_zoom = tab.frames_per_pixel;
  const double zoom = std::min(max_frames_per_pixel(tab.length_frames(), tab.view_width),
                               std::max(kMinFramesPerPixel, old_zoom / factor));
  tab.frames_per_pixel = zoom;
  // Uses the limited zoom, not the factor: from start 1000 at 100 frames per pixel, anchor 200 and
  // zoom 50 give 11000, and pixel 200 still shows frame 21000.
  tab.view_start = tab.view_start + anchor * old_zoom - anchor * zoom;
  Editor::clamp_view_start(tab);
}

void scroll_view(document::DocumentTab& tab, double pixels) {
  if (!std::isfinite(pixels)) return;
  tab.view_start -= pixels * tab.frames_per_pixel;
  Editor::clamp_view_start(tab);
}

}  // namespace sound_app::editor
