/*
 * Records where the wave area lies and replays prepared drawing lists into a painter. The lists
 * hold positions relative to the canvas, so each rectangle, image and path is moved by the canvas
 * origin just before it is drawn. Drawing happens between the push and the pop of the mask, and
 * the drag listeners are registered after it.
 */
#include "editor/area/wave_area_paint.h"

#include <algorithm>

#include "ui/input/window_listeners.h"

namespace sound_app::editor {
namespace {

ui::Bounds moved(ui::Bounds bounds, ui::Point origin) {
  return {{bounds.origin.x + origin.x, bounds.origin.y + origin.y}, bounds.size};
}

void paint_rects(std::span<const AreaRect> rects, ui::Point origin, ui::Painter& painter) {
  for (const AreaRect& rect : rects) painter.fill_rect(moved(rect.bounds, origin), {}, rect.colour);
}

}  // namespace

void record_area_bounds(std::optional<ui::Bounds>& cell, ui::Bounds bounds, ui::ViewContext& cx) {
  // An empty cell counts as a change. Without this test each recording would ask for another
  // frame, which would record again.
  const bool same = cell && cell->origin.x == bounds.origin.x && cell->origin.y == bounds.origin.y &&
                    cell->size.width == bounds.size.width && cell->size.height == bounds.size.height;
  if (same) return;
  cell = bounds;
  cx.refresh();
}

void wave_area_paint(const WaveAreaLists& lists, const std::optional<DragListeners>& listeners, ui::Bounds bounds,
                     ui::Painter& painter, ui::ViewContext& cx) {
  const ui::Point origin = bounds.origin;
  const std::span<const AreaRect> rects(lists.rects);
  // With fewer than five rectangles all of them go under the images and the second pass is empty;
  // the limit keeps both parts inside the span.
  const std::size_t under = std::min(kBackgroundRects, rects.size());
  painter.push_mask(bounds);
  paint_rects(rects.first(under), origin, painter);
  for (const AreaImage& image : lists.images) painter.draw_image(image.image, moved(image.bounds, origin), {}, false);
  paint_rects(rects.subspan(under), origin, painter);
  for (const AreaPath& path : lists.paths) {
    // A path of fewer than two points cannot be built.
    if (path.points.size() < 2) continue;
    std::vector<ui::Point> points;
    points.reserve(path.points.size());
    for (const ui::Point& p : path.points) points.push_back({p.x + origin.x, p.y + origin.y});
    if (path.line_width > 0) {
      painter.stroke_polyline(points, path.line_width, path.colour);
    } else {
      painter.fill_polygon(points, path.colour);
    }
  }
  painter.pop_mask();
  if (!listeners) return;
  ui::on_window_mouse_move(cx.window(), listeners->move);
  ui::on_window_mouse_up(cx.window(), listeners->up);
}

}  // namespace sound_app::editor
