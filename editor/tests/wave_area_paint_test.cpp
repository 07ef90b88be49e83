/*
 * Checks how the wave area's lists of rectangles, images and paths reach the painter, and when a
 * change of its bounds asks for a new frame. The order of painting is read from a painter that
 * logs its calls as text, while the difference between filling and stroking is read from pixels of
 * a rendered frame. The last test calls the bounds recorder directly and counts the redraws that
 * follow.
 */
#include "editor/area/wave_area_paint.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/test/harness.h"

namespace sound_app::editor {
namespace {

// Writes down each painting call, with its first coordinates.
class RecordingPainter final : public ui::Painter {
 public:
  void fill_rect(ui::Bounds b, ui::Corners<float>, ui::Hsla c) override { log.push_back(entry("rect", b.origin, c)); }
  void outline_rect(ui::Bounds b, ui::Corners<float>, float, ui::Hsla c) override {
    log.push_back(entry("outline", b.origin, c));
  }
  void draw_image(const ui::Image&, ui::Bounds b, ui::Corners<float>, bool grayscale) override {
    log.push_back(entry(grayscale ? "grey image" : "image", b.origin, {}));
  }
  // Like `fill_polygon`, reads the first point unchecked, so the paint must leave out paths
  // without points before it calls the painter.
  void stroke_polyline(std::span<const ui::Point> points, float width, ui::Hsla) override {
    log.push_back("stroke " + std::to_string(points.size()) + " w" + std::to_string(static_cast<int>(width)) + " at " +
                  at(points.front()));
  }
  void fill_polygon(std::span<const ui::Point> points, ui::Hsla) override {
    log.push_back("fill " + std::to_string(points.size()) + " at " + at(points.front()));
  }
  // The mask is logged with its size as well, since its extent matters as much as its origin:
  // "mask 100,50 300,200".
  void push_mask(ui::Bounds b) override { log.push_back(entry("mask", b.origin, {}) + " " + at({b.size.width, b.size.height})); }
  void pop_mask() override { log.push_back("pop"); }

  std::vector<std::string> log;

 private:
  static std::string at(ui::Point p) { return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)); }
  // Coordinates are cut to whole numbers and the alpha to tenths, so an opaque colour reads " a10"
  // and 0.25 reads " a2". An alpha of 0 adds nothing, which is why images and masks, passed an
  // empty colour, have no suffix.
  static std::string entry(const char* kind, ui::Point p, ui::Hsla c) {
    return std::string(kind) + " " + at(p) + (c.a > 0 ? " a" + std::to_string(static_cast<int>(c.a * 10)) : "");
  }
};

ui::Image pixel() { return ui::Image::from_premultiplied_bgra(1, 1, {0, 0, 0, 255}).value(); }

AreaRect rect_at(float x, float alpha = 1.0f) { return {{{x, 0}, {1, 1}}, {0, 0, 0, alpha}}; }

// What the paint of `lists` on a canvas at `bounds` asks of the painter.
std::vector<std::string> painted(const WaveAreaLists& lists, ui::Bounds bounds) {
  RecordingPainter painter;
  ui::test::Harness h;
  // An empty frame is rendered first to give the harness a window for the view context. The paint
  // under test is then called by hand, and its output goes to the recording painter only.
  h.render([](ui::ViewContext&) { return ui::div().into_any_element(); }, {10, 10});
  h.app().update([&](ui::App& app) {
    ui::ViewContext cx(h.window(), app);
    wave_area_paint(lists, std::nullopt, bounds, painter, cx);
  });
  return painter.log;
}

TEST(WaveAreaPaint, BackgroundsUnderTheImagesMarksOverThemThenThePaths) {
  WaveAreaLists lists;
  // Seven rectangles, two more than the five that belong under the images, so 0 to 4 are expected
  // before the images and 5 and 6 after them.
  for (int i = 0; i < 7; ++i) lists.rects.push_back(rect_at(static_cast<float>(i)));
  lists.images.push_back({{{20, 0}, {1, 1}}, pixel()});
  lists.images.push_back({{{21, 0}, {1, 1}}, pixel()});
  const std::vector<ui::Point> triangle{{0, 0}, {10, 0}, {5, 8}};
  lists.paths.push_back({triangle, {0, 0, 1, 0.25f}, 0.0f});
  lists.paths.push_back({triangle, {0, 0, 1, 1}, 1.0f});
  // This path has no points and the next has a single point to stroke. Neither can draw anything,
  // and neither may appear in the log.
  lists.paths.push_back({{}, {0, 0, 1, 1}, 0.0f});
  lists.paths.push_back({{{1, 1}}, {0, 0, 1, 1}, 1.0f});
  // All coordinates are shifted by the canvas origin (100, 50): the image at x = 20 is logged at
  // 120, and the triangle's first point at 100,50.
  EXPECT_EQ(painted(lists, {{100, 50}, {300, 200}}), (std::vector<std::string>{
                             "mask 100,50 300,200", "rect 100,50 a10", "rect 101,50 a10", "rect 102,50 a10",
                             "rect 103,50 a10", "rect 104,50 a10", "image 120,50", "image 121,50", "rect 105,50 a10",
                             "rect 106,50 a10", "fill 3 at 100,50", "stroke 3 w1 at 100,50", "pop"}));
}

// The split after five must not reach past the end of a shorter list; both rectangles come before
// the image here.
TEST(WaveAreaPaint, FewerThanFiveRectanglesAllLieUnderTheImages) {
  WaveAreaLists lists;
  lists.rects = {rect_at(0), rect_at(1)};
  lists.images.push_back({{{20, 0}, {1, 1}}, pixel()});
  EXPECT_EQ(painted(lists, {{0, 0}, {50, 50}}), (std::vector<std::string>{"mask 0,0 50,50", "rect 0,0 a10", "rect 1,0 a10", "image 20,0", "pop"}));
}

// The triangle (10, 10), (50, 10), (30, 40) in white on black, at line width `width`.
ui::test::Pixel painted_triangle(float width, ui::Point at) {
  WaveAreaLists lists;
  lists.rects.push_back({{{0, 0}, {60, 60}}, ui::black()});
  lists.paths.push_back({{{10, 10}, {50, 10}, {30, 40}}, ui::white(), width});
  ui::test::Harness h;
  h.render(
      [&](ui::ViewContext&) {
        // Painted through a real canvas element, so the pixel read below has passed through the
        // renderer. The lists are captured by reference, and they live until this function
        // returns.
        return ui::canvas([](ui::Bounds, ui::ViewContext&) {},
                          [&lists](ui::Bounds b, ui::Painter& painter, ui::ViewContext& cx) {
                            wave_area_paint(lists, std::nullopt, b, painter, cx);
                          })
            .size(60)
            .into_any_element();
      },
      {60, 60});
  return h.pixel(static_cast<int>(at.x), static_cast<int>(at.y));
}

TEST(WaveAreaPaint, AWidthOfZeroFillsTheShapeAndAWidthOfOneStrokesItsSegments) {
  const ui::Point inside{30, 20};
  const ui::Point on_top_edge{30, 10};
  EXPECT_GT(painted_triangle(0, inside).r, 200);
  EXPECT_LT(painted_triangle(1, inside).r, 50);
  // The limit is lower than for the fill because a line one pixel wide, centred on y = 10, covers
  // only about half of pixel row 10.
  EXPECT_GT(painted_triangle(1, on_top_edge).r, 100);
  // The open stroke does not close the shape: the edge from (30, 40) back to (10, 10) stays black.
  EXPECT_LT(painted_triangle(1, {20, 25}).r, 50);
}

// If equal bounds asked for a frame too, recording them on each paint would keep the window
// redrawing without end.
TEST(RecordAreaBounds, OnlyAChangeAsksForAnotherFrame) {
  ui::test::Harness h;
  h.render([](ui::ViewContext&) { return ui::div().into_any_element(); }, {10, 10});
  std::optional<ui::Bounds> cell;
  // Returns how many redraws one recording caused. The harness has to run until idle before the
  // second count, or a frame that was asked for but not yet drawn would be missed.
  const auto record = [&](ui::Bounds b) {
    const std::uint64_t before = h.redraw_count();
    h.app().update([&](ui::App& app) {
      ui::ViewContext cx(h.window(), app);
      record_area_bounds(cell, b, cx);
    });
    h.run_until_idle();
    return h.redraw_count() - before;
  };
  // The cell is still empty, so the first bounds count as a change.
  EXPECT_EQ(record({{0, 40}, {800, 400}}), 1u);
  EXPECT_EQ(cell, (ui::Bounds{{0, 40}, {800, 400}}));
  EXPECT_EQ(record({{0, 40}, {800, 400}}), 0u);
  // Half a pixel in height is enough, and so is a quarter pixel in x below: the comparison has no
  // tolerance.
  EXPECT_EQ(record({{0, 40}, {800, 400.5f}}), 1u);
  EXPECT_EQ(record({{0.25f, 40}, {800, 400.5f}}), 1u);
  EXPECT_EQ(cell, (ui::Bounds{{0.25f, 40}, {800, 400.5f}}));
}

}  // namespace
}  // namespace sound_app::editor
