#pragma once

// What a canvas paints with. Coordinates are window logical pixels.

#include <span>

#include "ui/color.h"
#include "ui/geometry.h"
#include "ui/image.h"

namespace ui {

class Painter {
 public:
  virtual ~Painter() = default;

  virtual void fill_rect(Bounds bounds, Corners<float> radius, Hsla color) = 0;
  // Fills each rectangle in turn as `fill_rect` would; a painter may draw them all at once.
  virtual void fill_rects(std::span<const Bounds> rects, Corners<float> radius, Hsla color) {
    for (const Bounds& bounds : rects) fill_rect(bounds, radius, color);
  }
  virtual void outline_rect(Bounds bounds, Corners<float> radius, float width, Hsla color) = 0;
  virtual void draw_image(const Image& image, Bounds bounds, Corners<float> radius,
                          bool grayscale) = 0;
  virtual void stroke_polyline(std::span<const Point> points, float width, Hsla color) = 0;
  // A polygon of fewer than two points is skipped.
  virtual void fill_polygon(std::span<const Point> points, Hsla color) = 0;
  // Content masks nest: a push intersects the mask in force; pop restores the previous one.
  virtual void push_mask(Bounds bounds) = 0;
  virtual void pop_mask() = 0;
};

}  // namespace ui
