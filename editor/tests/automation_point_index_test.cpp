/*
 * Builds one track with volume, pan and reverb automation and asks for the index of a point, given
 * a lane, a frame position and that track. A table of rows runs through one loop, so a new case
 * needs only a new row. The lookup has no separate failure value: a missing point, parameter or
 * effect gives 0, the same number as a hit on the first point.
 */
#include "editor/actions/automation_point_index.h"

#include <gtest/gtest.h>

#include "dsp/rack/rack_conversions.h"
#include "dsp/rack/rack_params.h"

namespace sound_app::editor {
namespace {

using document::AutomationLane;
using document::LaneKind;

session::Automation points_at(std::vector<std::uint64_t> frames) {
  session::Automation automation;
  for (const std::uint64_t at : frames) automation.points.push_back({at, 0.5f, session::AutoCurve::Linear});
  return automation;
}

TEST(AutomationPointIndex, FindsTheFirstPointAtThePositionOfEachKindOfLane) {
  session::Track track;
  track.strip.volume_automation = points_at({0, 100, 100, 300});
  track.strip.pan_automation = points_at({50, 200});
  session::Insert reverb{*dsp::effect_from_rack_values(dsp::RackEffectId::Reverb,
                                                       dsp::effect_param_specs(dsp::RackEffectId::Reverb)),
                         true, {}};
  // Key 1 is the parameter number, matching the last field of reverb_lane; the 0 before it there
  // picks the first reverb in the rack.
  reverb.automation[1] = points_at({10, 20, 30});
  track.inserts = {reverb};
  const AutomationLane reverb_lane{LaneKind::EffectParameter, dsp::RackEffectId::Reverb, 0, 1};
  const struct {
    const char* name;
    AutomationLane lane;
    std::uint64_t position;
    std::size_t index;
  } rows[] = {
      {"two volume points at 100: the first", AutomationLane::volume(), 100, 1},
      {"no volume point there", AutomationLane::volume(), 150, 0},
      {"a pan point", AutomationLane::pan(), 200, 1},
      {"an effect parameter point", reverb_lane, 30, 2},
      {"a parameter without automation", {LaneKind::EffectParameter, dsp::RackEffectId::Reverb, 0, 0}, 30, 0},
      {"a parameter the effect does not have", {LaneKind::EffectParameter, dsp::RackEffectId::Reverb, 0, 99}, 30, 0},
      {"a second reverb the rack does not hold", {LaneKind::EffectParameter, dsp::RackEffectId::Reverb, 1, 1}, 30, 0},
      {"an effect the rack does not hold", {LaneKind::EffectParameter, dsp::RackEffectId::Echo, 0, 1}, 30, 0},
  };
  // For frame 100 the volume points {0, 100, 100, 300} match at 1 and 2, and 1 is expected.
  for (const auto& row : rows) {
    EXPECT_EQ(automation_point_index(row.lane, row.position, track), row.index) << row.name;
  }
}

}  // namespace
}  // namespace sound_app::editor
