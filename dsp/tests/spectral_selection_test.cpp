/*
 * Asks drawn shapes how strongly they select a given frame and frequency. Shapes hold their height
 * as a place on a logarithmic axis, 0 at the Nyquist frequency and 1 at the bottom, while
 * weight_at takes hertz, so the tests convert places with frequency_at first. Polygons answer 0 or
 * 1; brush strokes have a soft edge. The last tests draw point by point and check which points are
 * kept.
 */
#include "dsp/analysis/spectral_selection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <variant>
#include <vector>

namespace sound_app::dsp {
namespace {

constexpr float kRate = 48000.0f;

// The frequency whose place on the axis is `y` at 48 kHz (inverse of spectral_axis_y).
float frequency_at(float y) {
  // Equal steps of y are equal frequency ratios: 0 gives 24000 Hz, 1 gives 40 Hz, and 0.5 gives
  // sqrt(24000 * 40), about 980 Hz.
  const double top = std::log(24000.0);
  const double bottom = std::log(40.0);
  return static_cast<float>(std::exp(top - y * (top - bottom)));
}

// Covers frames 1000 to 2000 and, at 48 kHz, about 6.7 kHz down to 520 Hz.
SpectralSelection square() {
  return {SpectralPolygon{{{1000, 0.2f}, {2000, 0.2f}, {2000, 0.6f}, {1000, 0.6f}}}};
}

TEST(SpectralAxis, RunsFromNyquistToFortyHertz) {
  EXPECT_NEAR(spectral_axis_y(kRate, 24000.0f), 0.0f, 1e-6f);
  EXPECT_NEAR(spectral_axis_y(kRate, 40.0f), 1.0f, 1e-6f);
  // Zero and negative frequencies have no logarithm, so they share the place of 1 Hz.
  EXPECT_EQ(spectral_axis_y(kRate, 0.0f), spectral_axis_y(kRate, 1.0f));
  EXPECT_EQ(spectral_axis_y(kRate, -5.0f), spectral_axis_y(kRate, 1.0f));
  // At low rates the bottom is a quarter of the Nyquist frequency.
  EXPECT_NEAR(spectral_axis_y(200.0f, 25.0f), 1.0f, 1e-6f);
}

TEST(SpectralSelectionPolygon, EvenOddRuleWithHalfOpenEdges) {
  const SpectralSelection selection = square();
  const float inside_hz = frequency_at(0.4f);
  struct Case {
    std::uint64_t frame;
    float hz;
    float weight;
  };
  // The left edge is in and the right edge out, so two shapes that share an edge do not both
  // select the frames on it.
  const Case cases[] = {
      {1500, inside_hz, 1.0f},            // centre
      {1000, inside_hz, 1.0f},            // exactly on the left edge
      {2000, inside_hz, 0.0f},            // exactly on the right edge
      {999, inside_hz, 0.0f},             // just left of it
      {1500, frequency_at(0.1f), 0.0f},   // above the shape
      {1500, frequency_at(0.8f), 0.0f},   // below it
      {5000, inside_hz, 0.0f},            // far right
  };
  for (const Case& c : cases) {
    EXPECT_EQ(selection.weight_at(kRate, c.frame, c.hz), c.weight) << c.frame << " " << c.hz;
  }
}

TEST(SpectralSelectionPolygon, FewerThanThreePointsSelectNothing) {
  // The line between these points runs right through the probe at frame 50000 and y = 0.5, and
  // still selects nothing.
  const SpectralSelection two{SpectralPolygon{{{0, 0.0f}, {100000, 1.0f}}}};
  EXPECT_EQ(two.weight_at(kRate, 50000, frequency_at(0.5f)), 0.0f);
  EXPECT_EQ(SpectralSelection{SpectralPolygon{}}.weight_at(kRate, 0, 1000.0f), 0.0f);
}

TEST(SpectralSelectionPolygon, EdgesRunningBackInTimeDoNotWrap) {
  // A triangle whose edges go both ways along time; the crossing must be computed with
  // signed frame differences.
  const SpectralSelection triangle{
      SpectralPolygon{{{100, 0.1f}, {900, 0.5f}, {100, 0.9f}}}};
  // At y = 0.4 the edge from (100, 0.1) to (900, 0.5) is crossed at frame 100 + 800 * 0.3 / 0.4 =
  // 700, so 600 is inside and 750 outside. Frame 50 lies before the closing edge at 100.
  EXPECT_EQ(triangle.weight_at(kRate, 600, frequency_at(0.4f)), 1.0f);
  EXPECT_EQ(triangle.weight_at(kRate, 750, frequency_at(0.4f)), 0.0f);
  EXPECT_EQ(triangle.weight_at(kRate, 50, frequency_at(0.4f)), 0.0f);
}

TEST(SpectralSelectionStroke, SoftEdgeAroundOnePoint) {
  const float y = 0.5f;
  // The reach is 100 frames along time and 0.05 along the axis. The weight is full out to that
  // reach, about a half at 1.15 times it (115 frames, or 0.0575 on the axis) and gone by 131
  // frames.
  const SpectralSelection stroke{SpectralStroke{{{10000, y}}, 100.0, 0.05f}};
  const float hz = frequency_at(y);
  EXPECT_NEAR(stroke.weight_at(kRate, 10000, hz), 1.0f, 1e-4f);
  EXPECT_NEAR(stroke.weight_at(kRate, 10100, hz), 1.0f, 1e-3f);
  EXPECT_NEAR(stroke.weight_at(kRate, 9900, hz), 1.0f, 1e-3f);
  EXPECT_NEAR(stroke.weight_at(kRate, 10115, hz), 0.5f, 0.01f);
  EXPECT_NEAR(stroke.weight_at(kRate, 9885, hz), 0.5f, 0.01f);
  EXPECT_EQ(stroke.weight_at(kRate, 10131, hz), 0.0f);
  EXPECT_EQ(stroke.weight_at(kRate, 0, hz), 0.0f);
  // Along the frequency axis the reach is the width.
  EXPECT_NEAR(stroke.weight_at(kRate, 10000, frequency_at(y + 0.0575f)), 0.5f, 0.02f);
}

TEST(SpectralSelectionStroke, FollowsTheSegmentsBetweenPoints) {
  const SpectralSelection stroke{
      SpectralStroke{{{1000, 0.5f}, {5000, 0.5f}, {5000, 0.2f}}, 50.0, 0.02f}};
  // This probe and the next lie midway between two points, 40 radii or 7.5 widths from the nearest
  // one, so only the segment between them can select it.
  EXPECT_NEAR(stroke.weight_at(kRate, 3000, frequency_at(0.5f)), 1.0f, 1e-3f);
  EXPECT_NEAR(stroke.weight_at(kRate, 5000, frequency_at(0.35f)), 1.0f, 1e-3f);
  EXPECT_EQ(stroke.weight_at(kRate, 3000, frequency_at(0.35f)), 0.0f);
}

TEST(SpectralSelectionStroke, ZeroRadiusActsAsOneFrameAndNoPointsSelectNothing) {
  const float hz = frequency_at(0.5f);
  // A radius of 0 must not divide by zero or select nothing; it has to give the same weights as a
  // radius of 1, on the point and next to it.
  const SpectralSelection zero{SpectralStroke{{{500, 0.5f}}, 0.0, 0.05f}};
  const SpectralSelection one{SpectralStroke{{{500, 0.5f}}, 1.0, 0.05f}};
  for (std::uint64_t frame : {499u, 500u, 501u, 502u}) {
    EXPECT_EQ(zero.weight_at(kRate, frame, hz), one.weight_at(kRate, frame, hz)) << frame;
  }
  const SpectralSelection empty{SpectralStroke{{}, 100.0, 0.1f}};
  EXPECT_EQ(empty.weight_at(kRate, 0, hz), 0.0f);
}

TEST(SpectralSelectionPoints, KeepTheFirstFiveThousandInOrderOnEitherShape) {
  for (SpectralSelection drawn : {SpectralSelection{SpectralPolygon{}},
                                  SpectralSelection{SpectralStroke{{}, 300.0, 0.05f}}}) {
    // Pushes 5000, 5001 and 5002 are past the limit and are dropped; older points do not make room
    // for them.
    for (std::uint64_t frame = 0; frame < 5003; ++frame) {
      drawn.push_point(frame, 0.25f);
    }
    // The lambda names its return type to hand back a reference; a deduced type would copy the
    // list.
    const auto& points =
        std::visit([](const auto& shape) -> const std::vector<SpectralPoint>& { return shape.points; },
                   drawn.shape);
    ASSERT_EQ(points.size(), 5000u);
    EXPECT_EQ(points.front(), (SpectralPoint{0, 0.25f}));
    EXPECT_EQ(points.back(), (SpectralPoint{4999, 0.25f}));
  }
}

TEST(SpectralSelectionPoints, KeepRepeatsAndLeaveTheBrushAlone) {
  SpectralSelection drawn{SpectralStroke{{}, 300.0, 0.05f}};
  drawn.push_point(7, 0.5f);
  drawn.push_point(7, 0.5f);
  drawn.push_point(3, 0.1f);
  const auto& stroke = std::get<SpectralStroke>(drawn.shape);
  // Repeats and steps back in time stay as drawn, since the order of the points is the path of the
  // stroke.
  EXPECT_EQ(stroke.points, (std::vector<SpectralPoint>{{7, 0.5f}, {7, 0.5f}, {3, 0.1f}}));
  EXPECT_EQ(stroke.radius, 300.0);
  EXPECT_EQ(stroke.width, 0.05f);
}

}  // namespace
}  // namespace sound_app::dsp
