// Presses in a track's open automation lane, as the tracks area hands them on: grab, remove,
// and add-then-grab, each add and removal one step.

#include <gtest/gtest.h>

#include <vector>

#include "editor/actions/editor_area_input.h"
#include "editor/editor.h"
#include "editor/tests/editor_doubles.h"

namespace sound_app::editor {
namespace {

using document::AutomationLane;
using testing::EditorFixture;

// Track 7's lane: its top at local y 144, the value band 150 … 194, frame = (x − 232) × 100.
constexpr float kLaneTop = 144.0f;

const AutomationLane kCompressorLane{document::LaneKind::EffectParameter, dsp::RackEffectId::Compressor, 0, 0};

class AutomationPoints : public ::testing::Test {
 protected:
  void open(AutomationLane lane, std::vector<session::AutoPoint> points = {}) {
    document::DocumentTab tab = testing::session_of_clips({{}});
    auto& session = std::get<session::Session>(tab.history.steps[0].document.body);
    session::Track& track = session.tracks.edit(0);
    track.inserts.push_back({session::Effect::with_defaults(session::EffectKind::Compressor), true, {}});
    if (lane.kind == document::LaneKind::Volume) {
      track.strip.volume_automation.points = points;
    } else if (!points.empty()) {
      track.inserts[0].automation[0].points = points;
    }
    tab.automation_lanes[7] = lane;
    f.open(std::move(tab));
    // The drawn area's first fit picks a zoom of its own: this one is put back.
    f.update([](Editor& e, EditorContext&) {
      *e.area_bounds = ui::Bounds{{100, 50}, {1000, 500}};
      e.active()->view_fitted = true;
      e.active()->view_start = 0;
      e.active()->frames_per_pixel = 100;
    });
  }
  void press(float x, float y, int clicks = 1) {
    const ui::Bounds area = **f.read().area_bounds;
    const ui::MouseDownEvent event{ui::MouseButton::Left, {area.left() + x, area.top() + y}, {}, clicks};
    f.update([&](Editor& e, EditorContext& cx) { editor_area_input().on_tracks_mouse_down(e, event, cx); });
  }
  const session::Track& track() { return f.tab(0).session()->tracks[0]; }
  const std::vector<session::AutoPoint>& volume_points() { return track().strip.volume_automation.points; }
  std::size_t steps() { return f.tab(0).history.steps.size(); }
  std::optional<AutomationPointDrag> grabbed() {
    const auto* drag = std::get_if<AutomationPointDrag>(&f.read().drag_payload);
    return drag ? std::optional(*drag) : std::nullopt;
  }

  EditorFixture f;
};

TEST_F(AutomationPoints, APressInTheMiddleOfAnEmptyVolumeLaneAddsMinus24DbAndDragsIt) {
  open(AutomationLane::volume());
  press(432, 172);
  ASSERT_EQ(volume_points().size(), 1u);
  EXPECT_EQ(volume_points()[0].at, 20000u);
  EXPECT_FLOAT_EQ(volume_points()[0].value, -24.0f);
  EXPECT_EQ(volume_points()[0].curve, session::AutoCurve::Linear);
  EXPECT_EQ(steps(), 2u);
  EXPECT_EQ(f.tab(0).history.current_step().label.text(), "Volume point");
  EXPECT_EQ(f.read().drag_mode, kDragVolumePoint);
  ASSERT_TRUE(grabbed());
  EXPECT_EQ(grabbed()->point, 0u);
  EXPECT_EQ(grabbed()->track_id, 7u);
}

TEST_F(AutomationPoints, APointWithinSixPixelsIsGrabbedAndOneSevenAwayIsNot) {
  struct Case {
    float dx, dy;
    int clicks;
    std::size_t points_after, steps_after;
    document::DragMode mode;
  };
  const std::vector<Case> cases = {
      {6, 6, 1, 2, 1, kDragVolumePoint},      // grabbed, no step
      {-6.9f, -6.9f, 1, 2, 1, kDragVolumePoint},
      {7, 0, 1, 3, 2, kDragVolumePoint},      // too far: a new point, grabbed
      {0, 7, 1, 2, 2, kDragVolumePoint},      // at the point's frame: a new value for it
      {0, 0, 2, 1, 2, document::kNoDrag},     // a double click removes it
      {100, 0, 2, 3, 2, kDragVolumePoint},    // a double click away adds one
  };
  for (const Case& c : cases) {
    open(AutomationLane::volume(), {{10000, -24.0f}, {30000, 0.0f}});  // at x 332 and 532
    press(332 + c.dx, 172 + c.dy, c.clicks);
    EXPECT_EQ(volume_points().size(), c.points_after) << c.dx << ", " << c.dy << " × " << c.clicks;
    EXPECT_EQ(steps(), c.steps_after) << c.dx << ", " << c.dy << " × " << c.clicks;
    EXPECT_EQ(f.read().drag_mode, c.mode) << c.dx << ", " << c.dy << " × " << c.clicks;
    f.update([](Editor& e, EditorContext& cx) {
      e.end_area_drag(cx);
      e.close_tab(0, cx);
    });
  }
}

TEST_F(AutomationPoints, AnAddedPointIsGrabbedWhereItLandsInTheSortedList) {
  open(AutomationLane::volume(), {{10000, -24.0f}, {30000, 0.0f}});
  press(432, 150);  // the top of the band: +12 dB
  ASSERT_EQ(volume_points().size(), 3u);
  EXPECT_EQ(volume_points()[1].at, 20000u);
  EXPECT_FLOAT_EQ(volume_points()[1].value, 12.0f);
  EXPECT_EQ(grabbed()->point, 1u);
}

TEST_F(AutomationPoints, APointAtTheSamePositionReplacesTheOldValue) {
  open(AutomationLane::volume(), {{20000, 0.0f}});
  press(432, 199, 2);  // far below the point, at its frame; below the band: the minimum
  ASSERT_EQ(volume_points().size(), 1u);
  EXPECT_FLOAT_EQ(volume_points()[0].value, -60.0f);
}

TEST_F(AutomationPoints, RemovingTheLastPointOfAnEffectLaneUnautomatesTheParameter) {
  const std::vector<session::Insert> rack{{session::Effect::with_defaults(session::EffectKind::Compressor), true, {}}};
  const document::LaneRange range = document::value_range(rack, kCompressorLane);
  open(kCompressorLane, {{20000, range.max}});  // drawn at the top of the band
  ASSERT_EQ(track().inserts[0].automation.size(), 1u);
  press(432, kLaneTop + 6, 2);
  EXPECT_TRUE(track().inserts[0].automation.empty());
  EXPECT_EQ(f.tab(0).history.current_step().label.text(), "Change effect over time");
}

TEST_F(AutomationPoints, AStaleLaneChangesNothing) {
  open(AutomationLane::volume());
  // The drawn area drops a stale lane at its next frame; this press comes before it.
  f.update([](Editor& e, EditorContext&) {
    e.active()->automation_lanes[7] = AutomationLane{document::LaneKind::EffectParameter, dsp::RackEffectId::Compressor, 3, 0};
  });
  press(432, 172);
  EXPECT_EQ(steps(), 1u);
  EXPECT_EQ(f.read().drag_mode, document::kNoDrag);
}

}  // namespace
}  // namespace sound_app::editor
