/*
 * Checks the tour's geometry as plain functions of a target and a window size, without opening a
 * window. One table covers the side the card takes and how it is clamped, the other the four
 * strips around the target and the hole they leave.
 */
#include "widgets/components/tour/tour_placement.h"

#include <gtest/gtest.h>

#include <array>

namespace ui::components::tour {
namespace {

Bounds box(float x, float y, float w, float h) { return {{x, y}, {w, h}}; }

TEST(TourPlacement, TheCardGoesBesideTheTargetAndStaysInTheWindow) {
  struct Case {
    const char* what;
    Bounds target;
    Size viewport;
    Point card;
  };
  // The numbers follow from a card 300 px wide with 190 px reserved for its height, a gap of 16
  // and a window margin of 8. Below a target ending at y 494 there are 206 px, exactly 16 + 190,
  // so the card goes to 510 and is clamped to 700 - 190 - 8 = 502.
  const Case cases[] = {
      {"right of the target", box(100, 50, 100, 40), {1000, 700}, {216, 50}},
      {"at the right edge: left of it", box(900, 100, 80, 40), {1000, 700}, {584, 100}},
      {"the whole width: centred below", box(0, 100, 1000, 200), {1000, 700}, {350, 316}},
      {"206 px left below: still below, clamped", box(0, 294, 1000, 200), {1000, 700}, {350, 502}},
      {"205 px left below: above", box(0, 295, 1000, 200), {1000, 700}, {350, 89}},
      {"narrower than 316 px: left 8", box(50, 40, 100, 40), {300, 700}, {8, 96}},
      {"near the bottom: the top clamped", box(100, 650, 100, 40), {1000, 700}, {216, 502}},
      {"tall target: above, clamped to the top", box(0, 20, 1000, 600), {1000, 700}, {350, 8}},
      {"a window smaller than the card", box(10, 10, 20, 20), {200, 100}, {8, 8}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(place_card(c.target, c.viewport), c.card) << c.what;
  }
}

TEST(TourPlacement, TheDimmingCoversAllButTheGrownTarget) {
  struct Case {
    const char* what;
    Bounds target;
    std::array<Bounds, 4> rects;  // top, bottom, left, right
  };
  // The target first grows by 4 px. Strip sizes stop at zero where it leaves the window, while the
  // side strips keep its unclipped top and height, such as -34 and 68.
  const Case cases[] = {
      {"inside the window", box(100, 50, 200, 100),
       {box(0, 0, 1000, 46), box(0, 154, 1000, 546), box(0, 46, 96, 108), box(304, 46, 696, 108)}},
      {"past the top-left corner", box(-50, -30, 100, 60),
       {box(0, 0, 1000, 0), box(0, 34, 1000, 666), box(0, -34, 0, 68), box(54, -34, 946, 68)}},
      {"past the bottom-right corner", box(950, 680, 100, 50),
       {box(0, 0, 1000, 676), box(0, 734, 1000, 0), box(0, 676, 946, 58), box(1054, 676, 0, 58)}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dimming_rects(c.target, {1000, 700}), c.rects) << c.what;
  }
  EXPECT_EQ(hole(box(100, 50, 200, 100)), box(96, 46, 208, 108));
}

}  // namespace
}  // namespace ui::components::tour
