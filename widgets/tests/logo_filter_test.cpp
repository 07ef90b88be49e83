// The brand logo's filter steps on pixels made by hand: the canvas and its framing, the Lanczos
// resampling, sharpening and the last conversions to bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "widgets/logo/logo_canvas.h"
#include "widgets/logo/logo_finish.h"
#include "widgets/logo/logo_resample.h"

namespace ui::logo {
namespace {

// In canvas pixels from the top left. The right and bottom ends are exclusive: x 51 with width 922
// covers 51 to 972.
struct Box {
  std::uint32_t x, y, width, height;
};

// A 1024 × 1024 drawing, transparent but for an opaque white box.
RgbaPixels drawing_with(Box box) {
  // Zero bytes are transparent black; the loops below write 255 to all four channels of the pixels
  // inside the box.
  RgbaPixels drawn{kCanvasSize, kCanvasSize, std::vector<std::uint8_t>(std::size_t{kCanvasSize} * kCanvasSize * 4, 0)};
  for (std::uint32_t y = box.y; y < box.y + box.height; ++y) {
    for (std::uint32_t x = box.x; x < box.x + box.width; ++x) {
      std::fill_n(drawn.pixels.begin() + (std::size_t{y} * kCanvasSize + x) * 4, 4, 255);
    }
  }
  return drawn;
}

// Writes the alpha to the colour channels too. That keeps the pixel valid as premultiplied white,
// whose colour may not exceed its alpha; an alpha of 0 makes a hole.
void set_alpha(RgbaPixels& drawn, std::uint32_t x, std::uint32_t y, std::uint8_t alpha) {
  std::uint8_t* p = &drawn.pixels[(std::size_t{y} * drawn.width + x) * 4];
  std::fill_n(p, 4, alpha);
}

TEST(LogoCanvas, TheContentBoxHoldsThePixelsOfHalfAlphaOrMore) {
  RgbaPixels drawn = drawing_with({100, 200, 300, 400});
  set_alpha(drawn, 20, 30, 127);   // too faint to count
  set_alpha(drawn, 900, 950, 128);  // counts
  auto canvas = make_canvas(drawn);
  ASSERT_TRUE(canvas) << canvas.error();
  // The box starts at the white rectangle, because the faint pixel at (20, 30) does not pull it
  // outwards, and ends one past the lone pixel at (900, 950), hence 901 and 951.
  EXPECT_EQ(canvas->content, (ContentBox{100, 200, 901, 951}));
  EXPECT_EQ(canvas->pixels.at(150, 250)[3], 255.0f);
  EXPECT_EQ(canvas->pixels.at(20, 30)[0], 127.0f);  // kept as drawn, premultiplied

  // An empty box draws nothing, so the one faint pixel is all there is, and it is below the
  // threshold.
  RgbaPixels faint = drawing_with({0, 0, 0, 0});
  set_alpha(faint, 500, 500, 127);
  EXPECT_EQ(make_canvas(faint).error(), "the logo is empty");
}

TEST(LogoCanvas, OnlyALargeBoxOpaqueAtAllFiveProbesIsAFullTile) {
  struct Case {
    const char* what;
    Box box;
    std::array<std::uint32_t, 2> hole;  // a transparent pixel, {0, 0} for none
    std::uint8_t hole_alpha;
    bool full_tile;
  };
  // The box 51..973 (922 px): probes at 51 + 27.66 → 78, 51 + 894.34 → 945, centre 512.
  const Case cases[] = {
      {"922 px each way", {51, 51, 922, 922}, {0, 0}, 0, true},
      {"921 px wide", {51, 51, 921, 922}, {0, 0}, 0, false},
      {"921 px high", {51, 51, 922, 921}, {0, 0}, 0, false},
      {"the whole canvas", {0, 0, 1024, 1024}, {0, 0}, 0, true},
      {"hole at the centre", {51, 51, 922, 922}, {512, 512}, 0, false},
      {"hole at 3 % across", {51, 51, 922, 922}, {78, 512}, 0, false},
      {"hole at 97 % across", {51, 51, 922, 922}, {945, 512}, 0, false},
      {"hole at 3 % down", {51, 51, 922, 922}, {512, 78}, 0, false},
      {"hole at 97 % down", {51, 51, 922, 922}, {512, 945}, 0, false},
      {"alpha 252 at a probe", {51, 51, 922, 922}, {512, 512}, 252, false},
      {"alpha 253 at a probe", {51, 51, 922, 922}, {512, 512}, 253, true},
      {"hole beside a probe", {51, 51, 922, 922}, {79, 512}, 0, true},
  };
  // The 921 and 922 px rows pin the size limit on each axis, the holes pin each probe to its exact
  // pixel, and alpha 252 against 253 pins what counts as opaque. A hole at (79, 512), one pixel
  // from a probe, changes nothing.
  for (const Case& c : cases) {
    RgbaPixels drawn = drawing_with(c.box);
    // {0, 0} stands for no hole, so a case cannot put one at the canvas's first pixel.
    if (c.hole != std::array<std::uint32_t, 2>{0, 0}) set_alpha(drawn, c.hole[0], c.hole[1], c.hole_alpha);
    auto canvas = make_canvas(drawn);
    ASSERT_TRUE(canvas) << c.what;
    EXPECT_EQ(is_full_tile(*canvas), c.full_tile) << c.what;
  }
}

TEST(LogoCanvas, AFullTileStretchesItsBoxOntoTheSquareAndAnyOtherLogoTheCanvas) {
  auto tile = make_canvas(drawing_with({51, 40, 922, 960}));
  ASSERT_TRUE(tile);
  // Each axis is framed by itself. Across, the box's left edge maps to 51 × 64/922 − 51 × 64/922 =
  // 0 and its right edge to (973 − 51) × 64/922 = 64. Down, 960 px shrink to the same 64, so a box
  // that is not square is stretched unevenly.
  const Framing stretched = frame_logo(*tile, 64);
  EXPECT_DOUBLE_EQ(stretched.x.scale, 64.0 / 922);
  EXPECT_DOUBLE_EQ(stretched.x.shift, -51 * 64.0 / 922);
  EXPECT_DOUBLE_EQ(stretched.y.scale, 64.0 / 960);
  EXPECT_DOUBLE_EQ(stretched.y.shift, -40 * 64.0 / 960);

  auto small = make_canvas(drawing_with({51, 51, 921, 921}));
  ASSERT_TRUE(small);
  // One pixel short of a full tile on both axes, the logo keeps its margins: the whole 1024 px
  // canvas maps to 64 px with no shift.
  EXPECT_EQ(frame_logo(*small, 64), (Framing{{64.0 / 1024, 0}, {64.0 / 1024, 0}}));
}

TEST(LogoResample, TheKernelHasThreeLobes) {
  struct Case {
    double x, expected;
  };
  constexpr double pi = std::numbers::pi;
  // The kernel is 3 sin(πx) sin(πx/3) / (πx)². At x = 0.5 that is 3 × 1 × 0.5 / 2.467, about
  // 0.608.
  const double half = 3 * std::sin(pi / 2) * std::sin(pi / 6) / (pi * pi / 4);
  const Case cases[] = {{0, 1}, {0.5, half}, {-0.5, half}, {1, 0}, {2, 0}, {3, 0}, {-3, 0}, {3.5, 0}, {-7, 0}};
  // The zeros at whole numbers come from sines of multiples of π, which are not exactly zero in
  // floating point, hence the tolerance. From 3 outwards the kernel has ended.
  for (const Case& c : cases) EXPECT_NEAR(lanczos3(c.x), c.expected, 1e-12) << c.x;
  EXPECT_LT(lanczos3(1.5), 0);  // the second lobe is negative
  EXPECT_GT(lanczos3(2.5), 0);
}

TEST(LogoResample, AConstantCanvasStaysConstantWhereTheFilterStaysInside) {
  FloatPixels canvas(kCanvasSize, kCanvasSize);
  for (std::size_t i = 0; i < canvas.rgba.size(); i += 4) {
    canvas.rgba[i] = 40;
    canvas.rgba[i + 1] = 80;
    canvas.rgba[i + 2] = 120;
    canvas.rgba[i + 3] = 200;
  }
  struct Case {
    double scale;
    std::uint32_t outputs;
  };
  // The output counts are the canvas size times the scale, rounded down: 1024 / 1.7 = 602.35 gives
  // 602.
  for (const Case c : {Case{1.0 / 8, 128}, Case{1 / 1.7, 602}, Case{1.0, 1024}}) {
    const AxisTaps axis = lanczos_taps(c.outputs, {c.scale, 0}, kCanvasSize);
    const FloatPixels out = resample(canvas, axis, axis);
    ASSERT_EQ(out.width, c.outputs);
    ASSERT_EQ(out.height, c.outputs);
    // When shrinking, the three lobes widen by the inverse of the scale so that all canvas pixels
    // contribute: at 1/8 the filter reaches 24 canvas pixels to each side, at 1/1.7 it reaches
    // 5.1.
    const double reach = 3 * std::max(1.0, 1 / c.scale);
    int inside = 0;
    for (std::uint32_t i = 0; i < c.outputs; ++i) {
      // The output pixel's centre in canvas coordinates. At 1/8, pixel 2 is centred on 20 and
      // reaches past the edge, so it is skipped; pixel 3 on 28 is the first one checked.
      const double centre = (i + 0.5) / c.scale;
      // At scale 1 every other tap has a zero weight, so even the border pixels stay.
      if (c.scale != 1.0 && (centre - reach < 0 || centre + reach > kCanvasSize)) continue;
      ++inside;
      const float* p = out.at(i, i);
      const float* q = out.at(i, c.outputs / 2);
      for (int k = 0; k < 4; ++k) {
        ASSERT_NEAR(p[k], canvas.rgba[k], 0.01) << c.scale << " at " << i;
        ASSERT_NEAR(q[k], canvas.rgba[k], 0.01) << c.scale << " at " << i;
      }
    }
    // Guards the loop above against skipping nearly everything and passing for that reason. At 1/8
    // the pixels 3 to 124 remain, 122 of 128.
    EXPECT_GT(inside, static_cast<int>(c.outputs) * 3 / 4) << c.scale;
  }
}

TEST(LogoResample, TheOutsideOfTheCanvasCountsAsTransparent) {
  FloatPixels canvas(kCanvasSize, 1);
  for (float& v : canvas.rgba) v = 255;
  const AxisTaps across = lanczos_taps(64, {64.0 / 1024, 0}, kCanvasSize);  // 16 canvas px a pixel
  // One output row from one input row at scale 1 passes the row through, so the result shows the
  // horizontal filter alone.
  const AxisTaps one = lanczos_taps(1, {1, 0}, 1);
  const FloatPixels out = resample(canvas, across, one);
  // The first pixel's filter reaches 40 canvas pixels beyond the edge: what lies there is missing.
  EXPECT_LT(out.at(0, 0)[3], 240.0f);
  // Pixel 32 is centred on canvas pixel 520, and its reach of 48 stays well inside.
  EXPECT_NEAR(out.at(32, 0)[3], 255.0f, 0.01);
  // Taps beyond the canvas are left out, not moved to the edge pixel, and the remaining weights
  // are not scaled up to make good the loss.
  for (std::size_t t = 0; t < across.taps.size(); ++t) EXPECT_LT(across.taps[t].index, kCanvasSize);
}

// A row of three pixels of 100 and three of 200 in every channel (alpha included), three rows high.
FloatPixels step_edge() {
  FloatPixels image(6, 3);
  for (std::uint32_t y = 0; y < 3; ++y) {
    for (std::uint32_t x = 0; x < 6; ++x) std::fill_n(image.at(x, y), 4, x < 3 ? 100.0f : 200.0f);
  }
  return image;
}

TEST(LogoSharpen, AStepEdgeGetsItsOvershootAndFlatPartsStay) {
  struct Case {
    float strength;
    std::array<float, 6> row;
  };
  // Blurred: 100, 100, 125, 175, 200, 200.
  for (const Case& c : {Case{0.6f, {100, 100, 85, 215, 200, 200}}, Case{0.4f, {100, 100, 90, 210, 200, 200}}}) {
    FloatPixels image = step_edge();
    sharpen(image, c.strength);
    for (std::uint32_t y = 0; y < 3; ++y) {
      for (std::uint32_t x = 0; x < 6; ++x) {
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(image.at(x, y)[k], c.row[x], 1e-4) << c.strength << " at " << x;
      }
    }
  }
}

TEST(LogoSharpen, OnlyThirtyTwoPixelsAndLessAreSharpened) {
  struct Case {
    std::uint32_t size;
    float strength;
  };
  for (const Case c : {Case{1, 0.6f}, Case{20, 0.6f}, Case{21, 0.4f}, Case{32, 0.4f}, Case{33, 0}, Case{1024, 0}}) {
    // Compared exactly, because the strengths are fixed values chosen by size and not computed.
    // The sizes sit on both sides of each change.
    EXPECT_EQ(sharpening_strength(c.size), c.strength) << c.size;
  }
}

TEST(LogoBytes, ChannelsAreRoundedClampedAndKeptUnderTheAlpha) {
  FloatPixels image(3, 1);
  // Three pixels, with alphas 255, 100 and 0.5. In the second, red 200 is cut to its alpha of 100,
  // while 10.49 rounds to 10 and 10.5 to 11. In the third, the alpha itself rounds up to 1.
  image.rgba = {127.5f, -3, 300, 255, 200, 10.49f, 10.5f, 100, 0.4f, 0.6f, 0, 0.5f};
  EXPECT_EQ(to_premultiplied_bytes(image),
            (std::vector<std::uint8_t>{128, 0, 255, 255, 100, 10, 11, 100, 0, 1, 0, 1}));
}

// Each colour is divided by alpha ÷ 255, rounded and clamped, and red and blue change places. A
// pixel with alpha 0 stays all zero, which avoids dividing by it.
TEST(LogoBytes, StraightAlphaInBlueGreenRedAlphaOrder) {
  struct Case {
    std::array<std::uint8_t, 4> rgba, bgra;
  };
  const Case cases[] = {
      {{64, 64, 64, 128}, {128, 128, 128, 128}},  // 64 ÷ (128 ÷ 255) = 127.5 → 128
      {{0, 0, 0, 0}, {0, 0, 0, 0}},
      {{255, 0, 0, 255}, {0x00, 0x00, 0xFF, 0xFF}},
      {{10, 20, 30, 255}, {30, 20, 10, 255}},  // opaque keeps its colour
      {{1, 0, 2, 2}, {255, 0, 128, 2}},        // 2 ÷ (2 ÷ 255) = 255; 1 → 127.5 → 128
      {{200, 0, 0, 100}, {0, 0, 255, 100}},    // beyond 255: clamped
  };
  for (const Case& c : cases) {
    // The conversion works in place, so it gets a copy and the case keeps its input for the
    // failure message.
    std::array<std::uint8_t, 4> pixel = c.rgba;
    to_straight_bgra(pixel);
    EXPECT_EQ(pixel, c.bgra) << int(c.rgba[0]) << " " << int(c.rgba[3]);
  }
}

}  // namespace
}  // namespace ui::logo
