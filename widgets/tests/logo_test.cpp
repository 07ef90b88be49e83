// The brand logo from SVG source to element: the bitmaps its cache makes and keeps, how it frames
// and filters a drawing, what it logs when it cannot, and the built-in logo it falls back to.

#include <QByteArray>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/testing/captured_log.h"
#include "ui/svg.h"
#include "widgets/logo/brand_logo.h"
#include "widgets/logo/logo_cache.h"
#include "widgets/logo/logo_finish.h"
#include "widgets/logo/logo_resample.h"
#include "widgets/logo/logo_source.h"
#include "widgets/testing/widget_harness.h"

namespace ui::logo {
namespace {

using Lines = std::vector<std::string>;

// One edge sets the width, the height and the viewBox, so a unit in the body is one pixel of the
// document. At the default of 1024, coordinates in the body are also canvas pixels.
std::string document(std::string_view body, int edge = 1024) {
  return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{0}" viewBox="0 0 {0} {0}">{1}</svg>)",
                     edge, body);
}

const std::string kRedTile = document(R"(<rect width="1024" height="1024" fill="#ff0000"/>)");
// Valid and with a size, but nothing in it is visible: it gets through parsing and drawing and
// fails when the canvas looks for content.
const std::string kTransparent = document(R"(<rect width="64" height="64" fill="#000" fill-opacity="0"/>)", 64);
const std::string kBroken = "this is not an svg document";
// Parses, unlike the one above, but has no area, which is reported with a message of its own.
const std::string kNoSize = R"(<svg xmlns="http://www.w3.org/2000/svg" width="0" height="0"/>)";

// Starts 51 px in from the top left. With an edge of 922 it is just large enough to count as a
// full tile; with 921 it is not.
std::string box(int edge) {
  return document(fmt::format(R"(<rect x="51" y="51" width="{0}" height="{0}" fill="#ffffff"/>)", edge));
}

// The pixel (x, y) of a bitmap: blue, green, red, alpha.
std::array<std::uint8_t, 4> bgra_at(const Image& image, std::uint32_t x, std::uint32_t y) {
  // Rows follow each other without padding, four bytes a pixel. Widening y first keeps the product
  // from overflowing 32 bits.
  const std::size_t at = (std::size_t{y} * image.width() + x) * 4;
  const auto bytes = image.bgra();
  return {bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]};
}

// A file that cannot be opened gives an empty string, which then fails the comparison in the test
// that reads it.
std::string read_asset(const char* name) {
  std::ifstream in(std::string(ORV_LOGO_FOLDER) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(LogoPixelSize, TheScaledSizeRoundedAtLeastOneAndSaturated) {
  struct Case {
    float size, scale;
    std::uint32_t pixels;
  };
  // Halves round up after scaling: 10.25 × 2 = 20.5 gives 21 and 21 × 1.5 = 31.5 gives 32. Results
  // below one pixel, negative sizes and NaN become 1, since a bitmap needs at least one pixel;
  // values too large for 32 bits stop at the maximum.
  const Case cases[] = {
      {40, 2, 80},   {56, 2, 112}, {64, 2, 128}, {40, 1, 40},  {0.2f, 1, 1}, {0, 1, 1}, {-8, 1, 1},
      {20.5f, 1, 21}, {10.25f, 2, 21}, {20.49f, 1, 20}, {21, 1.5f, 32},
      {1e10f, 1, std::numeric_limits<std::uint32_t>::max()},
      {std::numeric_limits<float>::infinity(), 1, std::numeric_limits<std::uint32_t>::max()},
      {std::numeric_limits<float>::quiet_NaN(), 1, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(logo_pixel_size(c.size, c.scale), c.pixels) << c.size << " at " << c.scale;
}

TEST(LogoCache, EachPixelSizeIsMadeOnceAndKept) {
  base::testing::CapturedLog log;
  LogoCache cache{std::string(builtin_logo())};
  std::vector<Image> first;
  for (const std::uint32_t n : {80u, 112u, 128u}) {
    const std::optional<Image>& made = cache.bitmap(n);
    ASSERT_TRUE(made) << n;
    EXPECT_EQ(made->width(), n);
    EXPECT_EQ(made->height(), n);
    // Keeps a copy of the image, not the reference from the cache, so the second round of requests
    // is compared with what the first round returned.
    first.push_back(*made);
  }
  // Asks again after all three sizes were made, so making one size must not have replaced another.
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(*cache.bitmap(first[i].width()), first[i]);
  EXPECT_EQ(log.lines, Lines{});
}

TEST(LogoCache, AFullTileFillsTheBitmapAndAnyOtherLogoKeepsItsMargins) {
  struct Case {
    const char* what;
    std::string svg;
    bool fills;
  };
  // The last drawing has the same 922 px outline as the first. Its even-odd fill cuts out the
  // square from 510 to 514, which holds the probe at 512, so it fails as a full tile by its centre
  // and not by its size.
  const Case cases[] = {
      {"922 px box", box(922), true},
      {"921 px box", box(921), false},
      {"922 px box with a hole at its centre",
       document(R"(<path fill="#fff" fill-rule="evenodd" d="M51 51h922v922h-922z M510 510h4v4h-4z"/>)"), false},
  };
  constexpr std::uint32_t n = 64;
  for (const Case& c : cases) {
    LogoCache cache{c.svg};
    const std::optional<Image>& made = cache.bitmap(n);
    ASSERT_TRUE(made) << c.what;
    // Six points on the border of the bitmap: three corners and the middle of three or more edges'
    // worth of rows and columns, all at index 0 or n − 1 on at least one axis.
    for (const auto& [x, y] : {std::pair{0u, 0u}, {0u, n / 2}, {n / 2, 0u}, {n - 1, n / 2}, {n / 2, n - 1}, {n - 1, n - 1}}) {
      const std::uint8_t alpha = bgra_at(*made, x, y)[3];
      if (c.fills) {
        // The filter reaches past the canvas content here, which costs the border pixels some
        // alpha, so at least half is asked for and not 255.
        EXPECT_GE(alpha, 128) << c.what << " at " << x << ", " << y;
      } else {
        // The 51 px margin shrinks to about 3.2 px at this size, while the filter of a border
        // pixel reaches 3.5 px inwards. It can just touch the box, so a trace of alpha is allowed.
        EXPECT_LE(alpha, 8) << c.what << " at " << x << ", " << y;
      }
    }
    EXPECT_EQ(bgra_at(*made, n / 4, n / 4)[3], 255) << c.what;
  }
}

TEST(LogoCache, SizesOfThirtyTwoAndLessAreSharpened) {
  // Grey 100 on the left half, grey 200 on the right: a full tile with one step edge.
  const std::string svg = document(R"(<rect width="512" height="1024" fill="#646464"/>)"
                                   R"(<rect x="512" width="512" height="1024" fill="#c8c8c8"/>)");
  // The expected bitmap is put together from the separate steps, in the order draw, canvas,
  // resample, sharpen, bytes, straight alpha, so a step that is skipped or moved in the cache
  // shows up as differing bytes.
  auto drawn = rasterize_svg(svg, kCanvasSize, kCanvasSize, 1, {});
  ASSERT_TRUE(drawn);
  auto canvas = make_canvas(*drawn);
  ASSERT_TRUE(canvas);
  struct Case {
    std::uint32_t size;
    float strength;
  };
  LogoCache cache{svg};
  for (const Case c : {Case{20, 0.6f}, Case{21, 0.4f}, Case{32, 0.4f}, Case{33, 0}}) {
    // The drawing covers the whole canvas, so stretching its box and scaling the canvas come to
    // the same thing, size / 1024 with no shift, and the framing need not be worked out here.
    const AxisTaps axis = lanczos_taps(c.size, {static_cast<double>(c.size) / kCanvasSize, 0}, kCanvasSize);
    FloatPixels filtered = resample(canvas->pixels, axis, axis);
    // Sharpening has to come before the conversion to bytes: afterwards the values are rounded and
    // clamped, and the overshoot would be worked out from those.
    if (c.strength > 0) sharpen(filtered, c.strength);
    std::vector<std::uint8_t> expected = to_premultiplied_bytes(filtered);
    to_straight_bgra(expected);
    const std::optional<Image>& made = cache.bitmap(c.size);
    ASSERT_TRUE(made) << c.size;
    EXPECT_EQ(std::vector<std::uint8_t>(made->bgra().begin(), made->bgra().end()), expected) << c.size;
    // The edge overshoots: darker than grey 100 just left of it, when sharpened.
    const std::uint8_t left_of_edge = bgra_at(*made, c.size / 2 - 1, c.size / 2)[0];
    if (c.strength > 0) {
      EXPECT_LT(left_of_edge, bgra_at(*made, 1, c.size / 2)[0]) << c.size;
    }
  }
}

TEST(LogoCache, AboveTheCanvasTheDocumentIsDrawnDirectlyAndNotSharpened) {
  const std::string svg(builtin_logo());
  LogoCache cache{svg};
  const std::optional<Image>& made = cache.bitmap(1040);
  ASSERT_TRUE(made);
  // 1040 px is larger than the 1024 px canvas, so the expected bytes are one drawing at the final
  // size, turned to straight alpha, with no resampling in between.
  auto drawn = rasterize_svg(svg, 1040, 1040, 1, {});
  ASSERT_TRUE(drawn);
  to_straight_bgra(drawn->pixels);
  EXPECT_EQ(std::vector<std::uint8_t>(made->bgra().begin(), made->bgra().end()), drawn->pixels);
}

TEST(LogoCache, ColoursComeOutStraightInBlueGreenRedAlphaOrder) {
  LogoCache cache{kRedTile};
  const std::optional<Image>& made = cache.bitmap(64);
  ASSERT_TRUE(made);
  EXPECT_EQ(bgra_at(*made, 32, 32), (std::array<std::uint8_t, 4>{0x00, 0x00, 0xFF, 0xFF}));
  // At the border the filter reaches past the canvas: less alpha, the same straight red.
  const auto border = bgra_at(*made, 0, 32);
  EXPECT_LT(border[3], 255);
  EXPECT_EQ(border[2], 0xFF);

  // A 600 px box is too small for a full tile, so the bitmap's corner stays in the margin and its
  // four bytes are all zero.
  LogoCache clear{box(600)};
  const std::optional<Image>& margin = clear.bitmap(64);
  ASSERT_TRUE(margin);
  EXPECT_EQ(bgra_at(*margin, 0, 0), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
}

TEST(LogoCache, FailuresAreLoggedOncePerPixelSizeAndGiveNoBitmap) {
  struct Case {
    const char* what;
    std::string svg;
    std::vector<std::uint32_t> sizes;  // asked in this order
    Lines lines;
    std::vector<bool> made;  // per size asked
  };
  // A failure is kept like a bitmap: the second request for 40 px adds no line, while 56 px logs
  // again. The transparent drawing yields a bitmap at 1040 px because sizes above the canvas are
  // drawn directly and not searched for content. The size limit itself, 536870911, passes the
  // cache's own check and is turned down by the renderer, hence the different message.
  const Case cases[] = {
      {"broken", kBroken, {40, 40, 56}, {"[WARN ui::logo] brand logo: logo.svg: svg could not be parsed",
                                          "[WARN ui::logo] brand logo: logo.svg: svg could not be parsed"}, {false, false, false}},
      {"no size", kNoSize, {40, 64}, {"[WARN ui::logo] brand logo: logo.svg has no size",
                                      "[WARN ui::logo] brand logo: logo.svg has no size"}, {false, false}},
      {"transparent", kTransparent, {40, 40, 1024, 1040},
       {"[WARN ui::logo] brand logo at 40 px: the logo is empty",
        "[WARN ui::logo] brand logo at 1024 px: the logo is empty"}, {false, false, false, true}},
      {"too large", kRedTile, {536'870'912, 536'870'912},
       {"[WARN ui::logo] brand logo at 536870912 px: sizes above 536870911 px are refused"}, {false, false}},
      {"larger than the renderer draws", kRedTile, {536'870'911, 100'000, 100'000},
       {"[WARN ui::logo] brand logo at 536870911 px: svg bitmap size is out of range",
        "[WARN ui::logo] brand logo at 100000 px: svg bitmap size is out of range"}, {false, false, false}},
  };
  for (const Case& c : cases) {
    // A fresh log and cache for each case, so its lines hold nothing from the case before.
    base::testing::CapturedLog log(base::log::Level::Warn);
    LogoCache cache{c.svg};
    for (std::size_t i = 0; i < c.sizes.size(); ++i) {
      EXPECT_EQ(cache.bitmap(c.sizes[i]).has_value(), c.made[i]) << c.what << " at " << c.sizes[i];
    }
    EXPECT_EQ(log.lines, c.lines) << c.what;
  }
}

// The logo inside a row `room` px wide, drawn with the app's cache made from `svg`.
struct LogoFixture : ::testing::Test {
  test::WidgetHarness h;

  // The cache must be set before rendering, because the logo element takes its bitmap from the
  // app's cache. The reference returned is a node of the window's current frame, so read it before
  // another frame is drawn.
  const FrameNode& render_logo(const std::string& svg, float size, float room) {
    h.app().set_global(LogoCache(svg));
    h.render([=](ViewContext&) {
      // The logo is a flex item in a row of fixed width. A `room` smaller than `size` puts it
      // under pressure to shrink.
      return div().flex_row().child(div().id("room").w(room).flex_row().child(BrandLogo{size})).into_any_element();
    });
    const FrameNode* holder = h.find("room");
    EXPECT_NE(holder, nullptr);
    EXPECT_EQ(holder->children.size(), 1u);
    // Children are stored as indices into the frame's node list, so the node itself is looked up
    // there.
    return h.window().frame()->nodes()[holder->children.at(0)];
  }
};

TEST_F(LogoFixture, TheLogoIsAnImageOfItsSizeThatNeverShrinks) {
  // A 40 px logo in 20 px of room: a shrinking item would come out narrower than the 40 px
  // expected below.
  const FrameNode& logo = render_logo(std::string(builtin_logo()), 40, 20);
  EXPECT_EQ(logo.kind(), ElementKind::Image);
  EXPECT_EQ(logo.bounds.size.width, 40);
  EXPECT_EQ(logo.bounds.size.height, 40);
  ASSERT_TRUE(logo.element->image);
  EXPECT_EQ(logo.element->image->width(), 40u);
  // The window shows the bitmap as it is: the blue of the tile where the logo's tile is.
  const Image bitmap = *logo.element->image;
  const auto expected = bgra_at(bitmap, 5, 20);
  // At this size the bitmap is 40 px wide for a 40 px element, so pixel (5, 20) of the bitmap is
  // the window's pixel at the same offset from the element's origin.
  const test::Pixel shown = h.pixel(static_cast<int>(logo.bounds.origin.x) + 5, static_cast<int>(logo.bounds.origin.y) + 20);
  EXPECT_EQ((std::array<std::uint8_t, 4>{shown.b, shown.g, shown.r, shown.a}), expected);
  EXPECT_GT(expected[0], expected[2]);  // blue above red
}

TEST_F(LogoFixture, ALogoThatCannotBeMadeLeavesAnEmptyBoxOfItsSize) {
  base::testing::CapturedLog log(base::log::Level::Warn);
  const FrameNode& logo = render_logo(kBroken, 56, 20);
  EXPECT_EQ(logo.kind(), ElementKind::Div);
  EXPECT_TRUE(logo.children.empty());
  EXPECT_EQ(logo.bounds.size.width, 56);
  EXPECT_EQ(logo.bounds.size.height, 56);
  // Draws again with the same cache. The failure was kept with it, so the log still holds the
  // single line from the first frame.
  h.app().refresh_windows();
  h.run_until_idle();
  EXPECT_EQ(log.lines, Lines{"[WARN ui::logo] brand logo: logo.svg: svg could not be parsed"});
}

TEST(BuiltinLogo, IsTheCommittedAssetOfOnePictureThatRendersTheIcon) {
  const std::string_view svg = builtin_logo();
  EXPECT_EQ(svg, read_asset("builtin-logo.svg"));
  constexpr std::string_view head =
      R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="1040" height="1040" )"
      R"(viewBox="0 0 1040 1040"><image width="1040" height="1040" xlink:href="data:image/png;base64,)";
  constexpr std::string_view tail = "\"/></svg>\n";
  ASSERT_TRUE(svg.starts_with(head) && svg.ends_with(tail));
  // What is left between head and tail is the picture's data. The assertion above must stop the
  // test first, or these offsets would cut the wrong part.
  const std::string_view base64 = svg.substr(head.size(), svg.size() - head.size() - tail.size());
  // The cast matters because isalnum is undefined for negative char values. The check itself is
  // needed because fromBase64 skips characters outside the alphabet by default and would hide
  // them.
  EXPECT_TRUE(std::ranges::all_of(base64, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '='; }));
  QImage picture;
  ASSERT_TRUE(picture.loadFromData(QByteArray::fromBase64(QByteArray(base64.data(), static_cast<qsizetype>(base64.size()))), "PNG"));
  EXPECT_EQ(picture.width(), 1040);
  EXPECT_EQ(picture.height(), 1040);
  EXPECT_TRUE(picture.hasAlphaChannel());

  // The picture is the application's icon drawn at 1040 px.
  const std::string icon = read_asset("app-icon.svg");
  // The scale of 1040 / 1024, about 1.016, enlarges the drawing from 1024 units to the picture's
  // edge.
  auto drawn = rasterize_svg(icon, 1040, 1040, 1040.0f / 1024, {});
  ASSERT_TRUE(drawn);
  // The first QImage only wraps the bytes of `drawn`, which must stay alive until convertToFormat
  // has made a copy. Both pictures are brought to straight alpha so that their pixels can be
  // compared.
  const QImage expected =
      QImage(drawn->pixels.data(), 1040, 1040, 1040 * 4, QImage::Format_RGBA8888_Premultiplied).convertToFormat(QImage::Format_RGBA8888);
  const QImage actual = picture.convertToFormat(QImage::Format_RGBA8888);
  int differing = 0;
  for (int y = 0; y < 1040; ++y) {
    // The comparison adds 1 for each pixel that differs; a single one fails the test.
    for (int x = 0; x < 1040; ++x) differing += actual.pixel(x, y) != expected.pixel(x, y);
  }
  EXPECT_EQ(differing, 0);

  auto size = svg_size(svg);
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 1040);
  LogoCache cache{std::string(svg)};
  const std::optional<Image>& made = cache.bitmap(64);
  ASSERT_TRUE(made);
  EXPECT_EQ(bgra_at(*made, 0, 0)[3], 0);      // the margin around the tile
  EXPECT_EQ(bgra_at(*made, 32, 10)[3], 255);  // the tile
}

// The source is state of the whole process, so this test has to be the first to set it. The other
// tests here hand their drawing to a LogoCache of their own and leave it alone.
TEST(LogoSource, TheFirstValueIsKeptForTheProcess) {
  EXPECT_TRUE(set_logo_source(kRedTile));
  EXPECT_FALSE(set_logo_source(kBroken));
  EXPECT_EQ(logo_source(), kRedTile);

  base::testing::CapturedLog log(base::log::Level::Warn);
  test::WidgetHarness h;
  // No cache is set on the app here, so the one in use has to be made from the process's source.
  // The red pixel below shows that it was, and the empty log that the refused second value was not
  // tried.
  h.render([](ViewContext&) { return div().id("room").child(BrandLogo{16}).into_any_element(); });
  EXPECT_EQ(app_logo_cache(h.app()).bitmap(16).value().width(), 16u);
  EXPECT_EQ(bgra_at(*app_logo_cache(h.app()).bitmap(16), 8, 8), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
  EXPECT_EQ(log.lines, Lines{});
}

}  // namespace
}  // namespace ui::logo
