/*
 * Draws a prepared list of shapes: std::visit hands the items, in list order, to the matching
 * overload of one function object, which shifts area-local coordinates by the canvas origin and
 * skips shapes with nothing to draw. A mask of the canvas bounds encloses the whole replay. Once
 * that mask is popped, the drag listeners, if given, are attached to the window rather than the
 * area, so that a drag can go on outside it.
 */
#include "editor/area/tracks_area_paint.h"

#include "ui/input/window_listeners.h"

namespace sound_app::editor {
namespace {

constexpr float kOutlineWidth = 2.0f;

ui::Bounds moved(ui::Bounds bounds, ui::Point origin) {
  return {{bounds.origin.x + origin.x, bounds.origin.y + origin.y}, bounds.size};
}

std::vector<ui::Point> moved(const std::vector<ui::Point>& points, ui::Point origin) {
  std::vector<ui::Point> out;
  out.reserve(points.size());
  for (const ui::Point& p : points) out.push_back({p.x + origin.x, p.y + origin.y});
  return out;
}

// The negated comparisons make a NaN size count as empty too, which a plain <= 0 test would let
// through.
bool empty(ui::Bounds bounds) { return !(bounds.size.width > 0) || !(bounds.size.height > 0); }

struct ItemPainter {
  ui::Painter& painter;
  ui::Point origin;

  void operator()(const tracks_paint::Fill& fill) const {
    if (empty(fill.bounds)) return;
    painter.fill_rect(moved(fill.bounds, origin), ui::Corners<float>::all(fill.radius), fill.colour);
  }
  void operator()(const tracks_paint::Outline& outline) const {
    if (empty(outline.bounds)) return;
    painter.outline_rect(moved(outline.bounds, origin), ui::Corners<float>::all(outline.radius), kOutlineWidth,
                         outline.colour);
  }
  void operator()(const tracks_paint::Tile& tile) const {
    if (empty(tile.clip)) return;
    // A tile's image can reach past its visible part, so the mask cuts it; without the matching
    // pop, later items would be cut too.
    painter.push_mask(moved(tile.clip, origin));
    painter.draw_image(tile.image, moved(tile.bounds, origin), {}, false);
    painter.pop_mask();
  }
  void operator()(const tracks_paint::Stroke& stroke) const {
    if (stroke.points.size() < 2) return;
    painter.stroke_polyline(moved(stroke.points, origin), stroke.width, stroke.colour);
  }
  void operator()(const tracks_paint::Polygon& polygon) const {
    if (polygon.points.size() < 2) return;
    painter.fill_polygon(moved(polygon.points, origin), polygon.colour);
  }
};

}  // namespace

void tracks_area_paint(const std::vector<TracksPaintItem>& items, const std::optional<DragListeners>& listeners,
                       ui::Bounds bounds, ui::Painter& painter, ui::ViewContext& cx) {
  painter.push_mask(bounds);
  const ItemPainter paint{painter, bounds.origin};
  for (const TracksPaintItem& item : items) std::visit(paint, item);
  painter.pop_mask();
  if (!listeners) return;
  ui::on_window_mouse_move(cx.window(), listeners->move);
  ui::on_window_mouse_up(cx.window(), listeners->up);
}

}  // namespace sound_app::editor
