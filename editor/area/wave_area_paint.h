#pragma once

// The wave area's canvas: its prepaint records where the area is, its paint replays the drawing
// lists the render made and registers the window-wide listeners that carry a drag.

#include <optional>
#include <vector>

#include "ui/color.h"
#include "ui/geometry.h"
#include "ui/image.h"
#include "ui/input/interactivity.h"
#include "ui/painter.h"
#include "ui/view_context.h"

namespace sound_app::editor {

struct AreaRect {
  ui::Bounds bounds;
  ui::Hsla colour;
};

struct AreaImage {
  ui::Bounds bounds;
  ui::Image image;
};

// Stroked as an open line when line width > 0, else filled as a closed shape.
struct AreaPath {
  std::vector<ui::Point> points;
  ui::Hsla colour;
  float line_width = 0.0f;
};

// The first kBackgroundRects rectangles lie under the images, the rest over them.
inline constexpr std::size_t kBackgroundRects = 5;

struct WaveAreaLists {
  std::vector<AreaRect> rects;
  std::vector<AreaImage> images;
  std::vector<AreaPath> paths;
};

// What the paint registers on the window for its frame; none without pointer input.
struct DragListeners {
  ui::Listener<ui::MouseMoveEvent> move;
  ui::Listener<ui::MouseUpEvent> up;
};

// Stores `bounds` in the cell and asks for another frame when they differ (exactly) from those
// held; nothing otherwise.
void record_area_bounds(std::optional<ui::Bounds>& cell, ui::Bounds bounds, ui::ViewContext& cx);

// Paints the lists at the canvas origin inside a mask of the canvas bounds: the background
// rectangles, the images, the other rectangles, the paths; then registers the listeners.
void wave_area_paint(const WaveAreaLists& lists, const std::optional<DragListeners>& listeners, ui::Bounds bounds,
                     ui::Painter& painter, ui::ViewContext& cx);

}  // namespace sound_app::editor
