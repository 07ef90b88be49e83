/*
 * Value types for placing and clipping boxes, compared member by member with exact float equality.
 * A rectangle stores only its origin and size; its right and bottom edges are computed from them
 * on each call, so moving the origin moves the whole box.
 */
#pragma once

// Plain geometry in logical pixels: points, sizes, rectangles, edges and corners.

#include <algorithm>

namespace ui {

struct Point {
  float x = 0;
  float y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  float width = 0;
  float height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Bounds {
  Point origin;
  Size size;

  float left() const { return origin.x; }
  float top() const { return origin.y; }
  float right() const { return origin.x + size.width; }
  float bottom() const { return origin.y + size.height; }
  // Half-open: the left and top edges are inside, the right and bottom ones are not, so boxes that
  // share an edge never both contain a point on it.
  bool contains(Point p) const {
    return p.x >= left() && p.x < right() && p.y >= top() && p.y < bottom();
  }
  // Boxes that do not meet give a zero extent, never a negative one: x ranges 0 to 10 and 20 to 30
  // give left 20, width 0.
  Bounds intersect(const Bounds& other) const {
    const float l = std::max(left(), other.left());
    const float t = std::max(top(), other.top());
    const float r = std::min(right(), other.right());
    const float b = std::min(bottom(), other.bottom());
    return {{l, t}, {std::max(0.0f, r - l), std::max(0.0f, b - t)}};
  }
  friend bool operator==(const Bounds&, const Bounds&) = default;
};

template <typename T>
struct Edges {
  T top{};
  T right{};
  T bottom{};
  T left{};
  static Edges all(T v) { return {v, v, v, v}; }
  friend bool operator==(const Edges&, const Edges&) = default;
};

template <typename T>
struct Corners {
  T top_left{};
  T top_right{};
  T bottom_right{};
  T bottom_left{};
  static Corners all(T v) { return {v, v, v, v}; }
  friend bool operator==(const Corners&, const Corners&) = default;
};

}  // namespace ui
