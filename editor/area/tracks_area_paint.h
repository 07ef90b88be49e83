#pragma once

// The tracks area's canvas paint: the drawing instructions the render prepared, replayed in
// order at the canvas origin inside a mask of its bounds, then the window-wide listeners that
// carry a drag begun in the area.

#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "editor/area/wave_area_paint.h"
#include "ui/color.h"
#include "ui/geometry.h"
#include "ui/image.h"
#include "ui/painter.h"
#include "ui/view_context.h"

namespace sound_app::editor {

namespace tracks_paint {

struct Fill {
  ui::Bounds bounds;
  ui::Hsla colour;
  float radius = 0.0f;
};

// A 2-px border inside the rectangle.
struct Outline {
  ui::Bounds bounds;
  ui::Hsla colour;
  float radius = 0.0f;
};

// The image stretched to `bounds`, shown only inside `clip`.
struct Tile {
  ui::Image image;
  ui::Bounds bounds;
  ui::Bounds clip;
};

struct Stroke {
  std::vector<ui::Point> points;
  ui::Hsla colour;
  float width = 0.0f;
};

struct Polygon {
  std::vector<ui::Point> points;
  ui::Hsla colour;
};

}  // namespace tracks_paint

using TracksPaintItem =
    std::variant<tracks_paint::Fill, tracks_paint::Outline, tracks_paint::Tile, tracks_paint::Stroke, tracks_paint::Polygon>;

// Paints the items in list order and registers the listeners (when there are any).
void tracks_area_paint(const std::vector<TracksPaintItem>& items, const std::optional<DragListeners>& listeners,
                       ui::Bounds bounds, ui::Painter& painter, ui::ViewContext& cx);

}  // namespace sound_app::editor
