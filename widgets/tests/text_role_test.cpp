/*
 * Checks how text is set and drawn: the numbers behind the named text roles, what applying a role
 * changes on an element, how wide a text is measured, and the colours of the key chip. Styles,
 * widths and pixels come from frames rendered in a harness, and the expected widths from Qt's own
 * font metrics. The chip test runs once for each appearance.
 */
#include "widgets/text_role.h"

#include "ui/qt/fonts.h"
#include "ui/test/harness.h"
#include "widgets/appearance.h"
#include "widgets/kbd.h"
#include "widgets/tests/pixels.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

#include <cmath>

namespace ui {
namespace {

TEST(TextRoles, TheElevenRoles) {
  struct Case {
    TextRole role;
    float size, line_height, weight;
  };
  const Case cases[] = {
      {TextRole::CAPTION, 12, 16, 400}, {TextRole::CAPTION_STRONG, 12, 16, 600}, {TextRole::BODY, 13, 18, 400},
      {TextRole::LABEL, 13, 18, 500},   {TextRole::STRONG, 13, 18, 600},         {TextRole::LEAD, 14, 20, 400},
      {TextRole::SUBHEADING, 14, 19, 600}, {TextRole::HEADING, 15, 20, 600},     {TextRole::TITLE, 18, 24, 600},
      {TextRole::DISPLAY, 22, 28, 650}, {TextRole::HERO, 30, 36, 700},
  };
  for (const Case& c : cases) {
    // The last field picks the fixed-width family, as the mono element in the next test shows. The
    // named roles leave it off.
    EXPECT_EQ(c.role, (TextRole{c.size, c.line_height, c.weight, false})) << c.size << "/" << c.weight;
  }
}

// The first element already has a family and a colour. HEADING brings 15, 20 and 600 and must
// leave both alone, while a role with the last flag set does choose a family, Menlo.
TEST(TextRoles, ApplyingARoleSetsOnlyItsOwnFields) {
  test::Harness h;
  h.render([](ViewContext&) {
    return div()
        .child(apply_text_role(div().id("plain").text_color(rgb(0x123456)).font_family("Serif"), TextRole::HEADING)
                   .child("a"))
        .child(apply_text_role(div().id("mono"), TextRole{12, 16, 400, true}).child("b"))
        .into_any_element();
  });
  const auto plain = h.style("plain");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->text.size, 15);
  EXPECT_EQ(plain->text.resolved_line_height(), 20);
  EXPECT_EQ(plain->text.weight, 600);
  EXPECT_EQ(plain->text.family, "Serif");
  EXPECT_EQ(plain->text.color, rgb(0x123456));
  EXPECT_EQ(h.style("mono")->text.family, "Menlo");
}

// Padding counts on both sides, so 3.5 adds 7. An empty text with padding 5 measures 0 + 1 + 2 * 5
// = 11.
TEST(TextRoles, MeasuredWidthIsTheShapedWidthRoundedUpPlusOneAndThePadding) {
  struct Case {
    const char* text;
    float size, weight, padding;
  };
  // One text in several fonts: each keeps a width of its own.
  const Case cases[] = {{"", 13, 400, 0},          {"", 12, 600, 5},          {"Normalize", 13, 600, 0},
                        {"Normalize", 13, 400, 2}, {"Normalize", 12, 600, 0}, {"Wave ∿ Ω", 12, 400, 3.5f}};
  for (const Case& c : cases) {
    test::Harness h;
    // The expected widths are positive, so a -1 left over would show that the callback never ran.
    float measured = -1;
    float again = -1;  // from the kept width
    h.render([&](ViewContext& cx) {
      // Measuring needs the ViewContext that the render callback receives, so the results leave it
      // through captured locals.
      measured = measure_text_width(c.text, cx, c.size, c.weight, c.padding);
      again = measure_text_width(c.text, cx, c.size, c.weight, c.padding);
      return div().into_any_element();
    });
    // Built with the size and weight of the case, so the expected width does not come from the
    // function under test.
    const QFont font = qt::font_for({"DejaVu Sans", c.size, c.weight, false});
    const float shaped = static_cast<float>(QFontMetricsF(font).horizontalAdvance(QString::fromUtf8(c.text)));
    EXPECT_EQ(measured, std::ceil(shaped) + 1 + 2 * c.padding) << c.text;
    EXPECT_EQ(again, measured) << c.text;
    if (std::string_view(c.text).empty()) {
      EXPECT_EQ(measured, 1 + 2 * c.padding);
    }
  }
}

struct KbdFixture : ::testing::TestWithParam<bool> {};

TEST_P(KbdFixture, ChipColoursUntintedAndTinted) {
  const bool dark = GetParam();
  test::Harness h;
  // Set before rendering, so that the frame is drawn with the palette that is read below.
  h.app().update([&](App& app) { set_theme_mode(dark, app); });
  const Hsla tint = rgb(0x2060c0);
  // An opaque ground that does not follow the theme. The chip's fill is blended over it, so the
  // expected pixels are too.
  const Hsla surface = rgb(0xfafafa);
  h.render([&](ViewContext&) {
    return div()
        .size_full()
        .bg(surface)
        .flex_col()
        .items_start()
        .child(div().id("plain").child(components::kbd::Kbd{"⌘K", std::nullopt}))
        .child(div().id("tinted").child(components::kbd::Kbd{"⌘K", tint}))
        .into_any_element();
  });
  const UiPalette& palette = theme_colors(h.app());
  const Bounds plain = h.bounds("plain");
  EXPECT_EQ(plain.size.height, 18);
  // 2 px in, at half of the 18 px height, is chip fill to the left of the text.
  EXPECT_PIXEL_NEAR(h.pixel(static_cast<int>(plain.origin.x) + 2, static_cast<int>(plain.origin.y) + 9),
                    test::over(palette.subtle_fill, test::opaque(surface)));
  const Bounds tinted = h.bounds("tinted");
  // The tint is laid on at 0.2: its blue, 192 over the surface's 250, gives about 0.2 * 192 + 0.8
  // * 250 = 238.
  EXPECT_PIXEL_NEAR(h.pixel(static_cast<int>(tinted.origin.x) + 2, static_cast<int>(tinted.origin.y) + 9),
                    test::over(tint.opacity(0.2f), test::opaque(surface)));
  EXPECT_EQ(h.text("tinted"), "⌘K");
}

INSTANTIATE_TEST_SUITE_P(Appearances, KbdFixture, ::testing::Bool());

}  // namespace
}  // namespace ui
