// The side panels' building blocks: their sizes, and their colours and card shadow in both
// appearances.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "editor/panels/panel_blocks.h"
#include "ui/test/input.h"
#include "widgets/testing/widget_harness.h"

namespace sound_app::editor::panels {
namespace {

// Turns a theme colour into the bytes of a picture, rounding to the nearest: 0.5 becomes 127.5 and
// then 128.
ui::test::Pixel pixel_of(ui::Hsla colour) {
  const ui::Rgba c = colour.to_rgba();
  const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(v * 255)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Blending and rounding may move a channel by a step or two, so a difference of 2 passes. Alpha is
// not compared.
bool near(ui::test::Pixel a, ui::test::Pixel b) {
  return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

// A plain sum from 0 to 765, good enough to tell lighter from darker.
int brightness(ui::test::Pixel p) { return p.r + p.g + p.b; }

class PanelBlocksTest : public ::testing::TestWithParam<bool> {
 protected:
  // The parameter is true for the dark appearance. All blocks are drawn once here, and the tests
  // find them by their ids, so an id changed below has to be changed in the tests too.
  PanelBlocksTest() : h(GetParam()) {
    h.render(
        [](ui::ViewContext& cx) {
          const ui::UiPalette& palette = ui::theme_colors(cx);
          return ui::div()
              .flex()
              .flex_col()
              .items_start()
              .gap(20)
              .p(20)
              .size_full()
              .bg(palette.window_background)
              .child(panel_list_row("row", cx).w(200).child("Short"))
              .child(panel_list_row("tall-row", cx).w(200).child(ui::div().h(50).w(10)))
              .child(panel_pill("Ready", palette.success, palette.success_subtle).id("pill"))
              .child(panel_hint("", cx).id("hint"))
              .child(panel_heading("Loudness of the file", cx).id("heading").w(300))
              .child(left_panel_heading("Recently used", cx).id("list-heading"))
              .child(panel_card(cx).id("card").w(200).h(60))
              .into_any_element();
        },
        {400, 600});
  }
  ui::test::WidgetHarness h;
};

// A short row keeps the least height of 32, while a child of 50 makes its row grow to 50.
TEST_P(PanelBlocksTest, SizesFollowTheirContentFromTheirLeastHeights) {
  EXPECT_EQ(h.bounds("row").size.height, 32);
  EXPECT_EQ(h.bounds("tall-row").size.height, 50);
  EXPECT_EQ(h.bounds("pill").size.height, 24);
  EXPECT_EQ(h.bounds("hint").size.height, 20);  // an empty hint keeps its padding
  // The parts add up to 45. The last 1 is the line at the bottom, whose colour the next test
  // reads.
  EXPECT_EQ(h.bounds("heading").size.height, 12 + 18 + 14 + 1);
  EXPECT_EQ(h.bounds("list-heading").size.height, 14 + 16 + 6);
  EXPECT_EQ(h.style("list-heading")->text.weight, 600);
  EXPECT_EQ(h.style("hint")->text.color, h.palette().secondary_text);
}

TEST_P(PanelBlocksTest, ColoursComeFromTheAppearance) {
  const ui::UiPalette& palette = h.palette();
  const ui::Bounds pill = h.bounds("pill");
  // The pill's colour is laid over the window's, so the expected pixel is the blend of both and
  // not the palette value itself.
  const ui::test::Pixel behind = pixel_of(ui::paint_over(palette.success_subtle, palette.window_background));
  // One pixel below the top edge, where the label does not reach.
  EXPECT_TRUE(near(h.pixel(static_cast<int>(pill.origin.x + pill.size.width / 2), static_cast<int>(pill.origin.y + 1)), behind));
  const ui::Bounds heading = h.bounds("heading");
  // The lowest pixel row of the heading: with a height of 45 it lies 44 below the top.
  EXPECT_TRUE(near(h.pixel(static_cast<int>(heading.origin.x + 150), static_cast<int>(heading.origin.y + heading.size.height - 1)),
                   pixel_of(ui::paint_over(palette.border, palette.window_background))));
  const ui::Bounds card = h.bounds("card");
  EXPECT_TRUE(near(h.pixel_at("card", 100, 30), pixel_of(palette.popover_background)));
  // Below the card's bottom edge: the light shadow falls 1 px down; the dark ring is white.
  const ui::test::Pixel under = h.pixel(static_cast<int>(card.origin.x + 100), static_cast<int>(card.origin.y + card.size.height));
  const ui::test::Pixel window = pixel_of(palette.window_background);
  if (GetParam()) {
    EXPECT_GT(brightness(under), brightness(window));
  } else {
    EXPECT_LT(brightness(under), brightness(window));
  }
  // Six pixels further down the shadow must have ended, and the plain window shows again.
  const ui::test::Pixel far = h.pixel(static_cast<int>(card.origin.x + 100), static_cast<int>(card.origin.y + card.size.height + 6));
  EXPECT_TRUE(near(far, window));
}

TEST_P(PanelBlocksTest, ARowIsTintedWhileHovered) {
  // The point is to the right of the short text and near the top, so it shows the row's background
  // alone.
  const ui::test::Pixel before = h.pixel_at("row", 150, 4);
  ui::test::mouse_move(h, {h.bounds("row").origin.x + 150, h.bounds("row").origin.y + 16});
  const ui::test::Pixel hovered = h.pixel_at("row", 150, 4);
  EXPECT_TRUE(near(hovered, pixel_of(ui::paint_over(h.palette().hover_background, h.palette().window_background))));
  EXPECT_NE(before, hovered);
  // The other row must keep its colour, or the tint would not follow the pointer.
  EXPECT_EQ(h.pixel_at("tall-row", 150, 4), before);
}

// The names replace the numbers gtest would give, so a failure tells which appearance it belongs
// to.
INSTANTIATE_TEST_SUITE_P(Appearances, PanelBlocksTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

}  // namespace
}  // namespace sound_app::editor::panels
