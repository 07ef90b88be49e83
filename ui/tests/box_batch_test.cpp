/*
 * Compares two ways of painting a list of boxes, one fill_rect call per box and a single
 * fill_rects call, by reading back the pixels. Each case is drawn both ways in a harness of its
 * own, and the largest channel difference between the two pictures must stay within the tolerance
 * of the case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "ui/element.h"
#include "ui/painter.h"
#include "ui/test/harness.h"

namespace ui {
namespace {

using test::Harness;
using test::Pixel;

constexpr Size kWindow{240, 120};

// Every pixel of the window once `draw` has painted onto white.
std::vector<Pixel> painted(const std::function<void(Painter&)>& draw) {
  // The canvas is laid absolutely over a white box of the window's size, so a pixel that draw
  // leaves alone reads back as opaque white. Pixels are stored row by row: (x, y) is at index y *
  // 240 + x.
  Harness h;
  h.render(
      [draw](ViewContext&) {
        return div()
            .size_full()
            .bg(white())
            .child(canvas({}, [draw](Bounds, Painter& p, ViewContext&) { draw(p); }).absolute().size_full())
            .into_any_element();
      },
      kWindow);
  EXPECT_TRUE(h.render_idle()) << h.render_idle().message;
  std::vector<Pixel> pixels;
  for (int y = 0; y < static_cast<int>(kWindow.height); ++y) {
    for (int x = 0; x < static_cast<int>(kWindow.width); ++x) pixels.push_back(h.pixel(x, y));
  }
  return pixels;
}

// The largest difference in a single channel, alpha included. The loop runs over the length of a,
// so b must hold at least as many pixels.
int largest_difference(const std::vector<Pixel>& a, const std::vector<Pixel>& b) {
  int largest = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (int d : {a[i].r - b[i].r, a[i].g - b[i].g, a[i].b - b[i].b, a[i].a - b[i].a}) {
      largest = std::max(largest, std::abs(d));
    }
  }
  return largest;
}

// Counts the pixels that are no longer opaque white.
int painted_count(const std::vector<Pixel>& pixels) {
  return static_cast<int>(std::ranges::count_if(pixels, [](const Pixel& p) { return p != Pixel{255, 255, 255, 255}; }));
}

// Many boxes at once land where the same boxes one by one would: the same bytes where none
// overlaps another, within a step of rounding where they overlap.
TEST(FillRects, PaintAsTheBoxesOneByOne) {
  std::vector<Bounds> bars;  // a level strip's bars, left to right, off whole pixels
  for (int i = 0; i < 50; ++i) {
    // half runs from 1 to 45.4, so the tallest bar spans y 14.9 to 105.7 and stays in the window.
    // Bars are 3 wide and 4 apart: the first covers x 2.4 to 5.4 and the next starts at 6.4, so
    // neighbours share no pixel.
    const float half = 1 + static_cast<float>(i % 13) * 3.7f;
    bars.push_back({{2.4f + 4.0f * static_cast<float>(i), 60.3f - half}, {3, 2 * half}});
  }
  std::vector<Bounds> overlapping;  // right to left, each over the one before
  // Each box is 14 wide and starts 9 further left, which leaves 5 px over the box before.
  for (int i = 0; i < 12; ++i) overlapping.push_back({{150.5f - 9.0f * static_cast<float>(i), 20.25f + i}, {14, 30}});
  const std::vector<Bounds> scattered{{{2, 2}, {6, 6}}, {{230, 110}, {6, 6}}};
  // The first box reaches from (-20, -20) to (280, 220), past every edge of the window, and the
  // second lies inside it.
  const std::vector<Bounds> too_large{{{-20, -20}, {300, 240}}, {{10, 10}, {100, 60}}};
  struct Case {
    const char* name;
    std::vector<Bounds> rects;
    Corners<float> radius;
    Hsla colour;
    bool masked;
    int tolerance;
  };
  const Case cases[] = {
      {"bars", bars, Corners<float>::all(1.5f), rgb(0xc4231b), false, 0},
      {"bars under a mask", bars, Corners<float>::all(1.5f), rgb(0xc4231b), true, 0},
      {"half-transparent overlapping boxes", overlapping, Corners<float>::all(5), rgba(0x2060e080), false, 1},
      {"boxes far apart", scattered, Corners<float>::all(2), rgb(0x22a55a), false, 0},
      {"square corners", bars, {}, rgb(0x22a55a), false, 0},
      {"a box too large to keep", too_large, Corners<float>::all(8), rgba(0x22a55a80), false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The mask is pushed and popped within one paint, around the same drawing for both ways. It
    // cuts bars off at fractional x, 40.5 and 160.5.
    auto masked = [&c](Painter& p, const std::function<void()>& draw) {
      if (c.masked) p.push_mask({{40.5f, 30}, {120, 40}});
      draw();
      if (c.masked) p.pop_mask();
    };
    const auto one_by_one = painted([&](Painter& p) {
      masked(p, [&] {
        for (const Bounds& b : c.rects) p.fill_rect(b, c.radius, c.colour);
      });
    });
    const auto at_once = painted([&](Painter& p) { masked(p, [&] { p.fill_rects(c.rects, c.radius, c.colour); }); });
    // Two blank pictures would also be equal, so something must have been painted.
    EXPECT_GT(painted_count(one_by_one), 20);
    EXPECT_LE(largest_difference(one_by_one, at_once), c.tolerance);
  }
}

}  // namespace
}  // namespace ui
