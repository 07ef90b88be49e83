// The level meter's scale, colours and peak mark, by its element tree and its pixels.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "editor/window/level_meter.h"
#include "ui/test/harness.h"
#include "widgets/appearance.h"
#include "widgets/testing/widget_harness.h"

namespace sound_app::editor {
namespace {

// Tests the meter first as plain arithmetic, through meter_position, and then as drawn output in a
// widget harness. In the pixel tests, show() renders one level and peak into a 200 px holder, and
// bar_pixel() and the bounds lookups read the frame it left, so show() has to come first. Expected
// widths are computed with meter_position itself, so those tests rely on the scale test to pin the
// curve.
TEST(LevelMeterTest, ALevelSitsOnASixtyDecibelScale) {
  struct Case {
    float level;
    float position;
  };
  const std::vector<Case> cases = {
      {0.0f, 0.0f},   {1e-8f, 0.0f},  {0.0005f, 0.0f}, {0.001f, 0.0f}, {1.0f, 1.0f},
      {4.0f, 1.0f},   {-1.0f, 0.0f},  {std::numeric_limits<float>::quiet_NaN(), 0.0f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(meter_position(c.level), c.position) << c.level;
  // The position is 1 + dB / 60, so 0.0631, about -24 dB, gives 1 - 24 / 60 = 0.6. The tolerance
  // absorbs the rounding of the input level.
  EXPECT_NEAR(meter_position(0.0631f), 0.6f, 1e-3f);  // -24 dB
  EXPECT_NEAR(meter_position(0.5012f), 0.9f, 1e-3f);  // -6 dB
  EXPECT_GT(meter_position(0.0011f), 0.0f);
}

// A 200 px meter on a window of the meter's colour-free background.
class MeterPixels : public ::testing::Test {
 protected:
  void show(float level, float peak) {
    h.render(
        [level, peak](ui::ViewContext& cx) {
          return ui::div().size_full().bg(ui::rgb(0xffffff)).p(10).child(
              ui::div().id("holder").w(200).child(level_meter(cx.app(), level, peak))).into_any_element();
        },
        {240, 40});
  }
  // The pixel in the middle of the bar.
  ui::test::Pixel bar_pixel() {
    const ui::Bounds bar = h.bounds("meter-bar");
    return h.pixel(static_cast<int>(bar.origin.x + bar.size.width / 2), static_cast<int>(bar.origin.y + 3));
  }
  static ui::test::Pixel pixel_of(ui::Hsla colour) {
    const ui::Rgba c = colour.to_rgba();
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(v * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b), 255};
  }

  ui::test::WidgetHarness h;
};

TEST_F(MeterPixels, TheBarTakesOneColourByItsPosition) {
  struct Case {
    float level;
    std::uint32_t colour;  // 0: red, the danger colour
  };
  // The levels straddle the colour edges: 0.354 and 0.355 map to about 0.8497 and 0.8501, around
  // 0.85, while 0.812 and 0.813 map to about 0.9698 and 0.9700, around 0.97. The first level still
  // gives a bar about 8 px wide, enough to sample.
  const std::vector<Case> cases = {{0.0011f * 1.2f, 0x22a55a}, {0.354f, 0x22a55a}, {0.355f, 0xe0a800},
                                   {0.812f, 0xe0a800},  {0.813f, 0},        {1.0f, 0}};
  show(0, 0);
  std::vector<ui::Hsla> reds;
  for (const bool dark : {false, true}) {
    h.app().update([dark](ui::App& app) { ui::set_theme_mode(dark, app); });
    h.run_until_idle();
    reds.push_back(meter_colour(1.0f, h.app()));
    for (const Case& c : cases) {
      show(c.level, 0);
      // Red has no fixed value here because it depends on the theme, so it is asked for again
      // under the current mode.
      const ui::Hsla expected = c.colour ? ui::rgb(c.colour) : meter_colour(1.0f, h.app());
      const ui::test::Pixel shown = bar_pixel();
      const ui::test::Pixel wanted = pixel_of(expected);
      EXPECT_NEAR(shown.r, wanted.r, 2) << c.level;
      EXPECT_NEAR(shown.g, wanted.g, 2) << c.level;
      EXPECT_NEAR(shown.b, wanted.b, 2) << c.level;
      EXPECT_NEAR(h.bounds("meter-bar").size.width, 200 * meter_position(c.level), 0.5f) << c.level;
    }
  }
  // The red follows the appearance; amber and green stay.
  EXPECT_NE(reds[0], reds[1]);
}

TEST_F(MeterPixels, AnEmptyOrUnreadableLevelDrawsNoBar) {
  for (float level : {0.0f, std::numeric_limits<float>::quiet_NaN()}) {
    show(level, 0);
    EXPECT_EQ(h.bounds("meter-bar").size.width, 0) << level;
  }
}

TEST_F(MeterPixels, ThePeakMarkEndsAtThePeakAndShowsOnlyAboveTheFloor) {
  // 0.00107 sits at about 0.0098 of the scale and 0.0011 at about 0.0138, so the floor for the
  // mark lies between them.
  show(0.0f, 0.00107f);
  EXPECT_EQ(h.find("meter-peak"), nullptr);
  show(0.0f, 0.0011f);
  ASSERT_NE(h.find("meter-peak"), nullptr);
  show(0.1f, 0.5f);
  const ui::Bounds mark = h.bounds("meter-peak");
  const ui::Bounds holder = h.bounds("holder");
  EXPECT_EQ(mark.size.width, 2);
  // The right edge marks the peak: 0.5 is about -6 dB, so the mark ends roughly 180 px into the
  // holder.
  EXPECT_NEAR(mark.origin.x + mark.size.width, holder.origin.x + 200 * meter_position(0.5f), 0.5f);
}

}  // namespace
}  // namespace sound_app::editor
