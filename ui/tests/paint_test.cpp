/*
 * Checks what boxes, shadows, images, icons and text look like by rendering small trees and
 * reading pixels back. Most paint tests go through render_on_white, whose opaque background makes
 * blends and gaps easy to work out, and compare colours with `near`. Others read the frame's nodes
 * or the window's hit boxes, or call the image, SVG and text functions directly. The asset loader
 * is set without reference to a harness, so the tests that set one clear it at the end.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <cmath>

#include "base/testing/captured_log.h"
#include "ui/assets.h"
#include "ui/element.h"
#include "ui/painter.h"
#include "ui/qt/fonts.h"
#include "ui/svg.h"
#include "ui/test/harness.h"
#include "ui/text.h"

namespace ui {
namespace {

using test::Harness;
using test::Pixel;

// Draws `content` over a white window of 200 × 100.
void render_on_white(Harness& h, std::function<AnyElement()> content) {
  // The builder keeps its own copy of `content`, because it may run again for a later frame, after
  // this function has returned.
  h.render([content](ViewContext&) { return div().size_full().bg(white()).child(content()).into_any_element(); },
           {200, 100});
  // A failed ASSERT leaves only this helper, not the test that called it. The message is streamed
  // only on failure, so the second render_idle call does not run otherwise.
  ASSERT_TRUE(h.render_idle()) << h.render_idle().message;
}

// Compares alpha as well, so a fully transparent pixel does not pass for black. The tolerance
// holds for each channel by itself and leaves room for rounding and smoothed edges.
bool near(Pixel p, Pixel q, int tolerance = 3) {
  return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance && std::abs(p.b - q.b) <= tolerance &&
         std::abs(p.a - q.a) <= tolerance;
}

const Pixel kWhite{255, 255, 255, 255};
const Pixel kBlack{0, 0, 0, 255};
const Pixel kRed{255, 0, 0, 255};
const Pixel kBlue{0, 0, 255, 255};

// The shadows have no blur and spreads of 2 and 4. The box ends at x 60, so red shows in columns
// 60 and 61 and blue in 62 and 63: the shadow listed first lies on top.
TEST(Paint, FocusRingShowsBothShadowsOutsideTheBox) {
  Harness h;
  render_on_white(h, [] {
    return div().absolute().left(20).top(20).w(40).h(20).bg(rgb(0x808080))
        .shadow({{rgb(0xff0000), {}, 0, 2}, {rgb(0x0000ff), {}, 0, 4}});
  });
  EXPECT_TRUE(near(h.pixel(60, 30), kRed)) << "1 px outside";
  EXPECT_TRUE(near(h.pixel(62, 30), kBlue)) << "3 px outside";
  EXPECT_TRUE(near(h.pixel(65, 30), kWhite)) << "beyond the rings";
  // The box starts at x 20, so 18 is the outermost red column on the left.
  EXPECT_TRUE(near(h.pixel(18, 30), kRed));
  EXPECT_TRUE(near(h.pixel(40, 30), Pixel{128, 128, 128, 255}));
}

TEST(Paint, BlurredShadowFadesWithDistance) {
  Harness h;
  render_on_white(h, [] {
    return div().absolute().left(60).top(30).size(40).bg(rgb(0x808080)).shadow({{black(), {}, 20, 0}});
  });
  // -1 means there is no earlier sample to compare with.
  int previous = -1;
  for (int x = 101; x <= 130; x += 3) {
    const int darkness = 255 - h.pixel(x, 50).r;
    if (previous >= 0) {
      // Equal values are allowed, because neighbouring samples may round to the same shade; only
      // growing darker again is wrong.
      EXPECT_LE(darkness, previous) << x;
    }
    previous = darkness;
  }
  // The box ends at x 100. Without this check a shadow that was never drawn would pass the loop,
  // as all its samples would be equally light.
  EXPECT_GT(255 - h.pixel(101, 50).r, 40);
  EXPECT_TRUE(near(h.pixel(135, 50), kWhite, 2));
}

TEST(Paint, NoShadowUnderAHalfTransparentBox) {
  Harness h;
  render_on_white(h, [] {
    return div().absolute().left(20).top(20).size(40).bg(rgb(0xff0000).with_alpha(0.5f)).shadow({{black(), {}, 0, 4}});
  });
  // Half red over white gives 255 × 0.5 = 127.5, about 128, in green and blue. With the black
  // shadow beneath the box they would be 0 and red would be halved.
  EXPECT_TRUE(near(h.pixel(40, 40), Pixel{255, 128, 128, 255}, 2));
  // The box ends at x 60 and the shadow at x 64, so column 62 shows the shadow alone.
  EXPECT_TRUE(near(h.pixel(62, 40), kBlack));
}

TEST(Paint, DashedBorderHasGaps) {
  Harness h;
  render_on_white(h, [] { return div().absolute().left(10).top(10).w(120).h(30).border(2).border_color(black()).border_dashed(); });
  int dark = 0, light = 0;
  // Row 11 lies within the 2 px top border. The scan keeps 10 px away from both corners, where the
  // side borders would count as dark.
  for (int x = 20; x < 120; ++x) (h.pixel(x, 11).r < 100 ? dark : light)++;
  EXPECT_GT(dark, 20);
  EXPECT_GT(light, 20);
}

TEST(Paint, BordersPerSide) {
  Harness h;
  render_on_white(h, [] {
    return div().absolute().left(10).top(10).w(40).h(20).border_b(3).border_l(1).border_color(rgb(0x0000ff));
  });
  // The box covers x 10 to 50 and y 10 to 30, so the bottom border fills rows 27 to 29 and the
  // left one column 10 alone.
  EXPECT_TRUE(near(h.pixel(30, 28), kBlue));
  EXPECT_TRUE(near(h.pixel(10, 15), kBlue));
  EXPECT_TRUE(near(h.pixel(30, 11), kWhite)) << "no top border";
  EXPECT_TRUE(near(h.pixel(49, 15), kWhite)) << "no right border";
}

// The leftmost column of the row that holds a dark pixel; -1 when there is none.
int first_dark_column(const Harness& h, int y, int width) {
  for (int x = 0; x < width; ++x) {
    if (h.pixel(x, y).r < 128) return x;
  }
  return -1;
}

TEST(Paint, TextAlignmentPlacesTheLine) {
  struct Case {
    TextAlign align;
    int min_x, max_x;
  };
  // The ranges are wide because the font decides the word's width. A word about 30 px wide,
  // centred in 200 px, would start near x 85.
  for (const Case& c : {Case{TextAlign::Left, 0, 3}, Case{TextAlign::Center, 70, 95}, Case{TextAlign::Right, 150, 190}}) {
    Harness h;
    render_on_white(h, [&c] {
      return div().w(200).text_size(16).line_height(20).text_color(black()).text_align(c.align).child("Mid");
    });
    // Row 10 runs through the middle of the 20 px line, where the left upright of the M is the
    // first thing met.
    const int x = first_dark_column(h, 10, 200);
    EXPECT_GE(x, c.min_x) << static_cast<int>(c.align);
    EXPECT_LE(x, c.max_x) << static_cast<int>(c.align);
  }
}

TEST(Paint, FullRadiusMakesACircle) {
  Harness h;
  // The radius is cut down to half the side, 20 px, round the centre (30, 30). Pixel (12, 12) is
  // about 25 px from it and so lies outside, though within the box.
  render_on_white(h, [] { return div().absolute().left(10).top(10).size(40).rounded(9999).bg(black()); });
  EXPECT_TRUE(near(h.pixel(30, 30), kBlack));
  EXPECT_TRUE(near(h.pixel(12, 12), kWhite));
  EXPECT_TRUE(near(h.pixel(47, 47), kWhite));
  // This pixel is close to the circle's smoothed top edge, hence the larger tolerance.
  EXPECT_TRUE(near(h.pixel(30, 11), kBlack, 40));
}

TEST(Paint, OpacityMultipliesDownTheSubtree) {
  Harness h;
  render_on_white(h, [] {
    return div()
        .child(div().absolute().left(0).top(0).size(20).bg(black()).opacity(0.4f))
        .child(div().absolute().left(40).top(0).size(20).opacity(0.5f).child(div().size(20).bg(black()).opacity(0.5f)));
  });
  // Black at 0.4 over white leaves 255 × 0.6 = 153.
  EXPECT_TRUE(near(h.pixel(10, 10), Pixel{153, 153, 153, 255}, 2));
  // The parent's and the child's 0.5 multiply to 0.25, which leaves 255 × 0.75 = 191.
  EXPECT_TRUE(near(h.pixel(50, 10), Pixel{191, 191, 191, 255}, 2));
}

TEST(Paint, GradientRunsFromItsFirstToItsSecondColour) {
  Harness h;
  render_on_white(h, [] {
    // The angle of 90 makes the colours run from left to right.
    return div().absolute().left(0).top(0).w(100).h(10).bg_gradient({90, {rgb(0xff0000), 0}, {rgb(0x0000ff), 1}});
  });
  const Pixel left = h.pixel(0, 5);
  const Pixel right = h.pixel(99, 5);
  // The end pixels are sampled just inside the box, where a little of the other colour may already
  // be mixed in, so the limits stop short of 255 and 0.
  EXPECT_GT(left.r, 245);
  EXPECT_LT(left.b, 10);
  EXPECT_GT(right.b, 245);
  EXPECT_LT(right.r, 10);
}

// Elements whose boxes lie outside a clipping box still show what of them reaches into it.
TEST(Paint, WhatReachesIntoAClipFromOutsideShows) {
  struct Case {
    const char* name;
    std::function<AnyElement()> outside;  // placed in a 100 × 60 clip at (50, 20)
  };
  // An element cannot be skipped just because its box misses the clip. In the first case the box
  // starts at x 50 + 110 = 160, past the clip's end at 150, but its shadow, moved 20 px left,
  // covers x 140 to 170 and so shows in the last 10 columns.
  const Case cases[] = {
      {"shadow cast into the clip",
       [] { return div().absolute().left(110).top(10).w(30).h(20).bg(black()).shadow({{black(), {-20, 0}, 0, 0}}); }},
      {"text running out of its box to the right",
       [] { return div().absolute().left(-60).top(10).w(50).h(20).whitespace_nowrap().child("MMMMMMMMMMMM"); }},
      {"right-aligned text running out to the left",
       [] {
         return div().absolute().left(110).top(10).w(20).h(20).whitespace_nowrap().text_align(TextAlign::Right)
             .child("MMMMMMMMMMMM");
       }},
      {"glyphs standing out of a line lower than the font, above the clip",
       [] { return div().absolute().left(10).top(-6).w(80).line_height(2).child("MMMM"); }},
      {"wrapped lines running down out of a short box above the clip",
       [] { return div().absolute().left(10).top(-30).w(40).h(10).child("MM MM MM MM MM MM"); }},
  };
  for (const Case& c : cases) {
    Harness h;
    render_on_white(h, [&c] {
      return div().absolute().left(50).top(20).w(100).h(60).overflow_hidden().text_size(16).text_color(black())
          .child(c.outside());
    });
    // Only pixels inside the clip are counted, since the question is what reaches into it.
    int dark = 0;
    for (int y = 20; y < 80; ++y) {
      for (int x = 50; x < 150; ++x) dark += h.pixel(x, y).r < 128 ? 1 : 0;
    }
    EXPECT_GT(dark, 10) << c.name;
  }
}

TEST(Paint, MasksClipACanvasAndNestByIntersection) {
  Harness h;
  render_on_white(h, [] {
    return canvas({}, [](Bounds b, Painter& p, ViewContext&) {
             // The masks cover x 0 to 50 and x 25 to 125, so the red fill shows only where both
             // agree, at x 25 to 50 and y 0 to 50.
             p.push_mask({b.origin, {50, 50}});
             p.push_mask({{b.origin.x + 25, b.origin.y}, {100, 50}});
             p.fill_rect(b, {}, rgb(0xff0000));
             // Ends the inner mask only; the outer one stays in force until its own pop.
             p.pop_mask();
             p.fill_polygon(std::vector<Point>{{0, 0}}, rgb(0x0000ff));  // one point: skipped
             p.pop_mask();
           })
        .absolute().left(0).top(0).size(100);
  });
  // This point lies in the first mask only and (60, 10) in the second only; (30, 60) is below
  // both.
  EXPECT_TRUE(near(h.pixel(10, 10), kWhite));
  EXPECT_TRUE(near(h.pixel(30, 10), kRed));
  EXPECT_TRUE(near(h.pixel(60, 10), kWhite));
  EXPECT_TRUE(near(h.pixel(30, 60), kWhite));
}

TEST(Paint, CanvasDrawsShapes) {
  Harness h;
  render_on_white(h, [] {
    return canvas({}, [](Bounds, Painter& p, ViewContext&) {
             // The 2 px outline is drawn inside the rectangle, in rows 10 and 11 at the top, and
             // leaves the middle unfilled.
             p.outline_rect({{10, 10}, {30, 30}}, Corners<float>::all(4), 2, black());
             p.stroke_polyline(std::vector<Point>{{60, 20}, {100, 20}}, 4, rgb(0x0000ff));
             p.fill_polygon(std::vector<Point>{{120, 10}, {160, 10}, {140, 40}}, rgb(0xff0000));
           })
        .absolute().size_full();
  });
  EXPECT_TRUE(near(h.pixel(25, 11), kBlack, 30));
  EXPECT_TRUE(near(h.pixel(25, 25), kWhite));
  EXPECT_TRUE(near(h.pixel(80, 20), kBlue));
  EXPECT_TRUE(near(h.pixel(140, 20), kRed));
}

// The drawing has a green fill and a blue stroke, so anything left of its own colours would show
// up when it is tinted red.
constexpr std::string_view kCircleSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20" viewBox="0 0 20 20">)"
    R"(<circle cx="10" cy="10" r="8" fill="#00ff00" stroke="#0000ff" stroke-width="2"/></svg>)";

TEST(Paint, IconTakesTheTextColourAndNoOtherHue) {
  set_asset_loader([](std::string_view path) -> std::optional<std::string> {
    if (path == "icons/dot.svg") return std::string(kCircleSvg);
    return std::nullopt;
  });
  Harness h;
  // Rendered without the white background, so pixels the icon does not touch keep alpha 0 and can
  // be told apart.
  h.render([](ViewContext&) {
    return div().text_color(rgb(0xff0000)).child(svg("icons/dot.svg").id("icon").size(20)).into_any_element();
  }, {40, 40});
  int painted = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      const Pixel p = h.pixel(x, y);
      if (p.a == 0) continue;
      ++painted;
      // Smoothed edges may change alpha and red, but must bring in no green or blue at all.
      EXPECT_EQ(p.g, 0) << x << "," << y;
      EXPECT_EQ(p.b, 0) << x << "," << y;
    }
  }
  // The circle with its stroke has a radius of 9, about 254 px in area. Asking for more than 150
  // shows that it was filled, not merely touched.
  EXPECT_GT(painted, 150);
  EXPECT_TRUE(near(h.pixel(10, 10), kRed));
  // The loader would otherwise stay in place for the tests that follow.
  set_asset_loader({});
}

TEST(Paint, UnreadableIconDrawsAnEmptyBoxOfItsSize) {
  base::testing::CapturedLog log;
  set_asset_loader([](std::string_view path) -> std::optional<std::string> {
    if (path == "icons/broken.svg") return std::string("<svg");
    return std::nullopt;
  });
  Harness h;
  h.render([](ViewContext&) {
    return div().flex_row().child(svg("icons/missing.svg").id("a").size(16)).child(svg("icons/broken.svg").id("b").size(12))
        .into_any_element();
  }, {40, 40});
  EXPECT_EQ(h.bounds("a").size, (Size{16, 16}));
  // The missing icon still takes its 16 px, so the next one starts there.
  EXPECT_EQ(h.bounds("b").origin.x, 16);
  EXPECT_EQ(h.pixel(8, 8).a, 0);
  // Draws both icons a second time; the log below must still hold one warning for each.
  h.window().refresh();
  ASSERT_TRUE(h.run_until_idle());
  EXPECT_EQ(log.lines, (std::vector<std::string>{"[WARN ui] icon icons/missing.svg could not be read",
                                                 "[WARN ui] icon icons/broken.svg could not be read"}));
  // Falls back to /tmp when the variable is unset, because a std::string cannot be made from a
  // null pointer.
  EXPECT_TRUE(h.save_png(std::string(std::getenv("ORV_BINARY_DIR") ? std::getenv("ORV_BINARY_DIR") : "/tmp") +
                         "/ui_unreadable_icons.png"));
  set_asset_loader({});
}

TEST(Paint, ImagesStretchAndTurnGray) {
  // The bytes of a pixel run blue, green, red, alpha, so 0, 0, 255, 255 is opaque red.
  const std::vector<std::uint8_t> bgra{0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};  // red
  auto image = Image::from_bgra(2, 2, bgra);
  ASSERT_TRUE(image.has_value());
  Harness h;
  render_on_white(h, [image = *image] {
    return div().flex_row().child(img(image).size(20)).child(img(image).grayscale().size(20));
  });
  EXPECT_TRUE(near(h.pixel(10, 10), kRed));
  const Pixel gray = h.pixel(30, 10);
  // Only equal channels are asked for; how light the gray comes out is left open.
  EXPECT_EQ(gray.r, gray.g);
  EXPECT_EQ(gray.g, gray.b);
  drop_image(*image);
}

// Half-transparent red over white: straight (255, 0, 0, 128) and premultiplied (128, 0, 0, 128)
// bytes are one colour; drawing the premultiplied bytes as straight ones would show them darker.
TEST(Paint, PremultipliedImagesDrawLikeTheirStraightForm) {
  auto straight = Image::from_bgra(1, 1, {0, 0, 255, 128});
  auto premultiplied = Image::from_premultiplied_bgra(1, 1, {0, 0, 128, 128});
  ASSERT_TRUE(straight.has_value());
  ASSERT_TRUE(premultiplied.has_value());
  EXPECT_FALSE(straight->premultiplied());
  EXPECT_TRUE(premultiplied->premultiplied());
  Harness h;
  render_on_white(h, [a = *straight, b = *premultiplied] {
    return div().flex_row().child(img(a).size(20)).child(img(b).size(20));
  });
  const Pixel left = h.pixel(10, 10);
  const Pixel right = h.pixel(30, 10);
  // Red at alpha 128 over white keeps red at 255 and leaves 255 - 128 = 127 in green and blue. The
  // image on the right is then held against the left one.
  EXPECT_NEAR(left.r, 255, 1);
  EXPECT_NEAR(left.g, 127, 2);
  EXPECT_NEAR(right.r, left.r, 1);
  EXPECT_NEAR(right.g, left.g, 1);
  EXPECT_NEAR(right.b, left.b, 1);
  // Four pixels of four bytes need 16, so this buffer is one byte short and the premultiplied form
  // refuses it as the straight form does.
  EXPECT_EQ(Image::from_premultiplied_bgra(2, 2, ui::PixelBytes(15, 0)).error().message,
            "image 2x2 needs 16 bytes, got 15");
  drop_image(*straight);
  drop_image(*premultiplied);
}

// An image drawn within a pixel of its own size lands on whole pixels unfiltered, cut to the
// rectangle it was given; a real stretch is filtered.
TEST(Paint, AnImageNearItsOwnSizeIsCopiedOntoWholePixels) {
  // Two columns, red then blue, two rows.
  auto image = Image::from_premultiplied_bgra(2, 2, {0, 0, 255, 255, 255, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0, 255});
  ASSERT_TRUE(image.has_value());
  Harness h;
  render_on_white(h, [image = *image] {
    return canvas({}, [image](Bounds, Painter& p, ViewContext&) {
             // Both sides differ from the image's 2 px by 0.6, so it is copied, not stretched. It
             // lands on columns 10 and 11 of row 10, and column 12 stays white although the
             // rectangle reaches x 13.
             p.draw_image(image, {{10.4f, 10.3f}, {2.6f, 1.4f}}, {}, false);
             p.draw_image(image, {{40, 10}, {20, 20}}, {}, false);
           })
        .absolute().size_full();
  });
  EXPECT_EQ(h.pixel(10, 10), kRed);
  EXPECT_EQ(h.pixel(11, 10), kBlue);
  EXPECT_EQ(h.pixel(10, 11), kWhite) << "the second row lies below the rectangle";
  EXPECT_EQ(h.pixel(12, 10), kWhite);
  // This point lies where the red and blue halves meet. Filtering mixes them there, while plain
  // copying would give one pure colour.
  const Pixel middle = h.pixel(50, 20);
  EXPECT_GT(middle.r, 40);
  EXPECT_GT(middle.b, 40);
  drop_image(*image);
}

TEST(Images, BuffersOfTheWrongSizeAreRefused) {
  struct Case {
    std::uint32_t w, h;
    std::size_t bytes;
    const char* message;
  };
  // An empty image is refused even when its zero bytes match. The last size does not fit in 64
  // bits, and in 32 bits it would wrap round to exactly 4, the number of bytes given, so the count
  // must not overflow.
  const Case cases[] = {
      {2, 2, 15, "image 2x2 needs 16 bytes, got 15"},
      {0, 2, 0, "image 0x2 needs 0 bytes, got 0"},
      {4294967295u, 4294967295u, 4, "image 4294967295x4294967295 needs 73786976260478468100 bytes, got 4"},
  };
  for (const Case& c : cases) {
    auto image = Image::from_bgra(c.w, c.h, std::vector<std::uint8_t>(c.bytes));
    ASSERT_FALSE(image.has_value()) << c.message;
    EXPECT_EQ(image.error().message, c.message);
  }
}

TEST(Svg, RasterizesUnderScaleAndTranslation) {
  constexpr std::string_view square =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="#ff0000" fill-opacity="0.5"/></svg>)";
  auto size = svg_size(square);
  ASSERT_TRUE(size.has_value());
  EXPECT_EQ(*size, (Size{10, 10}));
  // The 10 px square is scaled to 20 and then moved by 5, so it covers 5 to 25 of the 30 px. If
  // the move were scaled as well, it would cover 10 to 30 and the sample at (27, 27) would not be
  // empty.
  auto pixels = rasterize_svg(square, 30, 30, 2, {5, 5});
  ASSERT_TRUE(pixels.has_value());
  // Rows are 30 pixels of four bytes with no padding between them. Red comes first here, unlike in
  // the image buffers above.
  auto at = [&](int x, int y) { return &pixels->pixels[(static_cast<std::size_t>(y) * 30 + x) * 4]; };
  EXPECT_EQ(at(2, 2)[3], 0);
  EXPECT_NEAR(at(15, 15)[0], 128, 1);  // premultiplied red
  EXPECT_NEAR(at(15, 15)[3], 128, 1);
  EXPECT_EQ(at(27, 27)[3], 0);

  EXPECT_EQ(rasterize_svg("not svg", 4, 4, 1, {}).error().message, "svg could not be parsed");
  // This text is valid SVG, so it gets past the parser and is refused for its zero size, with a
  // message of its own.
  EXPECT_EQ(rasterize_svg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="0" height="0"/>)", 4, 4, 1, {}).error().message,
            "svg has no size");
}

TEST(Text, CutTextEndsInEllipsisAndMeasureLineMatchesQt) {
  Harness h;
  h.render([](ViewContext&) {
    return div().w(60).child(div().id("label").overflow_hidden().whitespace_nowrap().text_ellipsis().text_size(13)
                                 .child("A rather long label")).into_any_element();
  }, {200, 40});
  const FrameNode* label = h.find("label");
  ASSERT_NE(label, nullptr);
  // Children are held as indexes into the frame's node list; the label's only child is its text
  // node.
  const FrameNode& text = h.window().frame()->nodes()[label->children.front()];
  ASSERT_EQ(text.text().lines.size(), 1u);
  const std::string shown = text.text().lines[0].text();
  EXPECT_TRUE(shown.ends_with("\u2026")) << shown;
  // The ellipsis has to fit into the 60 px too; half a pixel is left for rounding.
  EXPECT_LE(text.text().lines[0].width, 60.5f);
  // Cutting changes only the line that is drawn; the harness still reads the whole text.
  EXPECT_EQ(h.text("label"), "A rather long label");

  TextStyle style;
  style.size = 13;
  style.weight = 600;
  // Measures with the very font that font_for makes for this style, so the two widths must agree
  // almost exactly.
  const QFontMetricsF metrics(qt::font_for(font_of(style)));
  EXPECT_NEAR(measure_line("Export selection", style), metrics.horizontalAdvance("Export selection"), 0.01);
  style.family = "Menlo";
  EXPECT_NEAR(measure_line("12.5 dB", style), QFontMetricsF(qt::font_for(font_of(style))).horizontalAdvance("12.5 dB"), 0.01);
  // The font that comes back need not carry the family asked for: Menlo is replaced by a
  // fixed-width font here, and the measuring above follows the replacement.
  EXPECT_EQ(qt::font_for(font_of(style)).family(), "DejaVu Sans Mono");
  EXPECT_EQ(measure_line("", style), 0);
}

TEST(Text, MarkupIsShownAsTyped) {
  Harness h;
  h.render([](ViewContext&) {
    return div().flex_row().items_start().child(div().id("t").text_size(13).child("<b>x</b>")).into_any_element();
  }, {200, 40});
  EXPECT_EQ(h.text("t"), "<b>x</b>");
  TextStyle style;
  style.size = 13;
  // Read as markup, the label would be only as wide as the single letter x.
  EXPECT_NEAR(h.bounds("t").size.width, measure_line("<b>x</b>", style), 0.5);
}

TEST(Paint, HitBoxesAreRecordedForElementsWithIds) {
  Harness h;
  render_on_white(h, [] { return div().id("outer").overflow_hidden().w(50).h(50).child(div().id("inner").w(80).h(10)); });
  const auto& boxes = h.window().hit_boxes();
  auto inner = std::find_if(boxes.begin(), boxes.end(), [](const HitBox& b) { return b.path == "outer/inner"; });
  // Has to stop the test here, since the next line reads through the iterator.
  ASSERT_NE(inner, boxes.end());
  EXPECT_EQ(inner->bounds.size.width, 50);  // clipped by its parent
}

// Opacity 0 leaves an element and its children open to the pointer, while invisible() takes the
// element out of the hit boxes. To stop clicks as well, the second is needed.
TEST(Paint, TransparentElementsAreHitButInvisibleOnesAreNot) {
  Harness h;
  render_on_white(h, [] {
    return div().flex_row().child(div().id("clear").opacity(0).size(10).child(div().id("inside").size(5)))
        .child(div().id("hidden").invisible().size(10));
  });
  std::vector<std::string> paths;
  for (const HitBox& box : h.window().hit_boxes()) paths.push_back(box.path);
  EXPECT_NE(std::find(paths.begin(), paths.end(), "clear"), paths.end());
  EXPECT_NE(std::find(paths.begin(), paths.end(), "clear/inside"), paths.end());
  EXPECT_EQ(std::find(paths.begin(), paths.end(), "hidden"), paths.end());
}

}  // namespace
}  // namespace ui
