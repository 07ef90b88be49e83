/*
 * Checks how automation lanes are evaluated and edited. Hand-written point lists go through
 * fill_values, which writes one float per frame from a start frame, and a lane built with
 * insert_point is compared point by point. The curve stored on a point shapes the segment that
 * leaves it, and outside the lane the nearest end point's value holds. The values helper prefills
 * its output, so a frame that was not written shows up as a mismatch.
 */
#include "dsp/automation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace sound_app::dsp {
namespace {

using session::AutoCurve;
using session::AutoPoint;
using session::Automation;

std::vector<float> values(const std::vector<AutoPoint>& points, std::uint64_t start,
                          std::size_t count) {
  // -999 lies outside the lane values used here, so a skipped frame cannot pass as a correct one.
  std::vector<float> out(count, -999.0F);
  EXPECT_TRUE(fill_values(points, start, out));
  return out;
}

TEST(AutomationFillValues, FollowsEachCurve) {
  struct Case {
    const char* name;
    std::vector<AutoPoint> points;
    std::uint64_t frame;
    float expected;
  };
  const std::vector<AutoPoint> hold = {{0, 0.0F, AutoCurve::Hold}, {100, 1.0F, AutoCurve::Linear}};
  // At frame 25, t is 0.25 and 3t^2 - 2t^3 = 0.1875 - 0.03125 gives the 0.15625 expected below; a
  // linear ramp would give 0.25. The middle alone could not tell the two apart.
  const std::vector<AutoPoint> smooth = {{0, 0.0F, AutoCurve::Smooth},
                                         {100, 1.0F, AutoCurve::Linear}};
  const std::vector<AutoPoint> linear = {{10, 2.0F, AutoCurve::Linear},
                                         {20, 4.0F, AutoCurve::Hold}};
  const std::vector<Case> cases = {
      {"single point", {{500, 0.7F, AutoCurve::Smooth}}, 0, 0.7F},
      {"single point after", {{500, 0.7F, AutoCurve::Smooth}}, 10000, 0.7F},
      {"hold start", hold, 0, 0.0F},
      {"hold before next", hold, 99, 0.0F},
      {"hold at next", hold, 100, 1.0F},
      {"hold after", hold, 5000, 1.0F},
      {"smooth middle", smooth, 50, 0.5F},
      {"smooth quarter", smooth, 25, 0.15625F},
      {"linear before first", linear, 3, 2.0F},
      {"linear middle", linear, 15, 3.0F},
      {"linear at last", linear, 20, 4.0F},
  };
  for (const auto& c : cases) {
    // A count of 1 makes each case look up its segment from the start frame alone, with no earlier
    // frames to walk through.
    EXPECT_FLOAT_EQ(values(c.points, c.frame, 1)[0], c.expected) << c.name;
  }
}

TEST(AutomationFillValues, RangeAcrossTheWholeLane) {
  // The ramp climbs 1 per frame from frame 2 to 6, the hold keeps 4 for frames 6 and 7, and frame
  // 8 jumps to 10.
  const std::vector<AutoPoint> points = {{2, 0.0F, AutoCurve::Linear},
                                         {6, 4.0F, AutoCurve::Hold},
                                         {8, 10.0F, AutoCurve::Linear}};
  EXPECT_EQ(values(points, 0, 11),
            (std::vector<float>{0, 0, 0, 1, 2, 3, 4, 4, 10, 10, 10}));
  // Starting inside the lane finds the segment by search.
  EXPECT_EQ(values(points, 5, 4), (std::vector<float>{3, 4, 4, 10}));
}

TEST(AutomationFillValues, EmptyLaneWritesNothing) {
  std::vector<float> out = {5.0F, 6.0F};
  EXPECT_FALSE(fill_values({}, 0, out));
  EXPECT_EQ(out, (std::vector<float>{5.0F, 6.0F}));
  const std::vector<AutoPoint> one = {{0, 1.0F, AutoCurve::Linear}};
  // The result tells whether the lane has points, not whether anything was written, so an empty
  // output still gives true.
  EXPECT_TRUE(fill_values(one, 0, std::span<float>{}));
}

TEST(AutomationFillValues, ToleratesLanesAsStoredInFiles) {
  // Two points at one position: a step to the later one.
  const std::vector<AutoPoint> shared = {{0, 0.0F, AutoCurve::Linear},
                                         {10, 1.0F, AutoCurve::Linear},
                                         {10, 5.0F, AutoCurve::Linear},
                                         {20, 6.0F, AutoCurve::Linear}};
  // Frames 8 to 11: two on the first ramp, then 5.0 at the shared position, then 5 + 1/10 of the
  // way to 6.
  const auto stepped = values(shared, 8, 4);
  EXPECT_FLOAT_EQ(stepped[0], 0.8F);
  EXPECT_FLOAT_EQ(stepped[1], 0.9F);
  EXPECT_FLOAT_EQ(stepped[2], 5.0F);
  EXPECT_FLOAT_EQ(stepped[3], 5.1F);
  // Out of order: finite values from the lane, no division by zero.
  const std::vector<AutoPoint> disordered = {{50, 1.0F, AutoCurve::Linear},
                                             {10, 2.0F, AutoCurve::Smooth},
                                             {30, 3.0F, AutoCurve::Linear},
                                             {30, 4.0F, AutoCurve::Hold}};
  for (std::uint64_t start : {0ULL, 10ULL, 29ULL, 30ULL, 60ULL}) {
    for (const float v : values(disordered, start, 64)) {
      // A NaN fails all of these comparisons, so a 0/0 in a zero-length segment would be caught
      // here too.
      EXPECT_TRUE(v == 1.0F || v == 2.0F || v == 3.0F || v == 4.0F || (v > 1.0F && v < 4.0F))
          << v;
    }
  }
  // The frame counter saturates at the end of the timeline.
  const std::uint64_t last = std::numeric_limits<std::uint64_t>::max();
  const std::vector<AutoPoint> far = {{0, 0.0F, AutoCurve::Linear}, {last, 1.0F, AutoCurve::Linear}};
  // The frames wanted are last - 1, last and one beyond. A wrapping counter would read frame 0 and
  // give 0.0; a saturated one stays on the last point.
  EXPECT_EQ(values(far, last - 1, 3).back(), 1.0F);
}

TEST(AutomationInsertPoint, KeepsTheLaneSortedAndReplacesInPlace) {
  Automation lane;
  insert_point(lane, 100, 1.0F);
  insert_point(lane, 0, 0.5F);
  insert_point(lane, 50, 0.25F);
  lane.points[1].curve = AutoCurve::Smooth;
  // Index 1 is the point at 50 once the lane is sorted. Inserting there again replaces the whole
  // point, so the Smooth curve set above goes back to Linear along with the new value.
  insert_point(lane, 50, 0.75F);
  const std::vector<AutoPoint> expected = {{0, 0.5F, AutoCurve::Linear},
                                           {50, 0.75F, AutoCurve::Linear},
                                           {100, 1.0F, AutoCurve::Linear}};
  EXPECT_EQ(lane.points, expected);
  insert_point(lane, 200, 2.0F);
  EXPECT_EQ(lane.points.size(), 4U);
  EXPECT_EQ(lane.points.back().at, 200U);
}

}  // namespace
}  // namespace sound_app::dsp
