/*
 * Tests how the automation lanes of a track are listed, traced back to their inserts, limited to a
 * range and resolved to editable automation. A lane names its insert by effect identity and
 * occurrence, not by rack position, so the racks here repeat effects and mix in others. Small
 * helpers build racks and lanes, and most expectations sit in tables whose case name is printed on
 * a mismatch.
 */
#include "document/edits/automation_lanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace sound_app::document {
namespace {

using dsp::RackEffectId;
using session::EffectKind;
using session::Insert;

Insert insert(EffectKind kind) { return Insert{session::Effect::with_defaults(kind), true, {}}; }

// The order given is the rack order, which decides the occurrence numbers.
std::vector<Insert> rack(std::initializer_list<EffectKind> kinds) {
  std::vector<Insert> inserts;
  for (const EffectKind kind : kinds) inserts.push_back(insert(kind));
  return inserts;
}

// Occurrence and parameter both count from 0 and share a type, so swapping them compiles without
// complaint.
AutomationLane fx(RackEffectId effect, std::uint64_t occurrence, std::uint64_t param) {
  return {LaneKind::EffectParameter, effect, occurrence, param};
}

// Volume and pan, then the given effect lanes.
std::vector<AutomationLane> strip_and(std::vector<AutomationLane> effect_lanes) {
  std::vector<AutomationLane> lanes{AutomationLane::volume(), AutomationLane::pan()};
  lanes.insert(lanes.end(), effect_lanes.begin(), effect_lanes.end());
  return lanes;
}

// Whole lists are compared, so order matters too: volume and pan first, then the inserts in rack
// order, each with its parameters ascending.
TEST(AutomationLanesTest, OffersTheStripAndEveryNumericInsertParameter) {
  using K = EffectKind;
  using Id = RackEffectId;
  struct Case {
    std::string name;
    std::vector<Insert> inserts;
    std::vector<AutomationLane> lanes;
  };
  // Parameters keep their own numbers when others are left out: the filter offers 1 and 2, not 0
  // and 1. In the pitch, gain, pitch rack the last insert has occurrence 1, because the gain
  // between them counts under another identity.
  const std::vector<Case> cases{
      {"empty rack", {}, strip_and({})},
      {"compressor",
       rack({K::Compressor}),
       strip_and({fx(Id::Compressor, 0, 0), fx(Id::Compressor, 0, 1), fx(Id::Compressor, 0, 2),
                  fx(Id::Compressor, 0, 3), fx(Id::Compressor, 0, 4), fx(Id::Compressor, 0, 5)})},
      {"choices and switches are left out",
       rack({K::Filter}),
       strip_and({fx(Id::Filter, 0, 1), fx(Id::Filter, 0, 2)})},
      {"a hum choice is left out, its counts are not",
       rack({K::HumRemoval}),
       strip_and({fx(Id::Hum, 0, 1), fx(Id::Hum, 0, 2)})},
      {"effects without rack parameters offer nothing",
       rack({K::Invert, K::RemoveDc}),
       strip_and({})},
      {"the second of an identity has occurrence 1",
       rack({K::Gain, K::Invert, K::Gain}),
       strip_and({fx(Id::Amplify, 0, 0), fx(Id::Amplify, 1, 0)})},
      {"occurrences count per identity",
       rack({K::PitchShift, K::Gain, K::PitchShift}),
       strip_and({fx(Id::Pitch, 0, 0), fx(Id::Pitch, 0, 1), fx(Id::Amplify, 0, 0),
                  fx(Id::Pitch, 1, 0), fx(Id::Pitch, 1, 1)})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(automation_lanes(c.inserts), c.lanes) << c.name;
  }
}

// Lists the lanes of a rack that holds every effect kind twice, then follows each lane back. Kind
// number k sits at positions 2k and 2k + 1.
TEST(AutomationLanesTest, EveryOfferedLaneFindsItsInsertAndParameter) {
  std::vector<Insert> inserts;
  for (std::size_t k = 0; k < session::kEffectKindCount; ++k) {
    inserts.push_back(insert(static_cast<EffectKind>(k)));
    inserts.push_back(insert(static_cast<EffectKind>(k)));
  }
  session::Track track;
  // The track gets its own copy, so lanes created in it during the loop leave `inserts` as it was
  // for the lookups.
  track.inserts = inserts;
  const std::vector<AutomationLane> lanes = automation_lanes(inserts);
  // Requires more lanes than there are inserts, so the loop below cannot pass on an almost empty
  // list.
  EXPECT_GT(lanes.size(), 2 * session::kEffectKindCount);
  for (const AutomationLane& lane : lanes) {
    ASSERT_NE(lane_automation_mut(track, lane), nullptr);
    if (lane.kind != LaneKind::EffectParameter) continue;
    const auto index = find_insert(inserts, lane);
    ASSERT_TRUE(index.has_value());
    // Kind number 3 at occurrence 1 must be found at 2 * 3 + 1 = 7. This would also fail if two
    // kinds that offer lanes shared an identity, as the later one's occurrences would then start
    // at 2.
    EXPECT_EQ(*index, 2 * static_cast<std::size_t>(inserts[*index].effect.kind()) + lane.occurrence);
    EXPECT_EQ(dsp::rack_effect_of(inserts[*index].effect.kind()), lane.effect);
    const auto range = session::Effect::param_range(inserts[*index].effect.kind(), lane.param);
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(value_range(inserts, lane), (LaneRange{range->min, range->max}));
  }
}

TEST(FindInsertTest, CountsOnlyInsertsOfTheLanesIdentity) {
  using K = EffectKind;
  using Id = RackEffectId;
  // Compressors stand at 0 and 4 and inverts at 2 and 5, so occurrence 1 means 4 for the one and 5
  // for the other.
  const std::vector<Insert> inserts =
      rack({K::Compressor, K::Gain, K::Invert, K::Reverb, K::Compressor, K::Invert});
  struct Case {
    std::string name;
    AutomationLane lane;
    std::optional<std::size_t> index;
  };
  // Volume and pan belong to the strip, so they have no insert. The invert case shows that the
  // lookup does not ask whether the effect offers any lanes.
  const std::vector<Case> cases{
      {"volume", AutomationLane::volume(), std::nullopt},
      {"pan", AutomationLane::pan(), std::nullopt},
      {"first compressor", fx(Id::Compressor, 0, 0), 0},
      {"second compressor past other effects", fx(Id::Compressor, 1, 3), 4},
      {"no third compressor", fx(Id::Compressor, 2, 0), std::nullopt},
      {"an effect without rack parameters still counts", fx(Id::Invert, 1, 0), 5},
      {"gain is the amplify identity", fx(Id::Amplify, 0, 0), 1},
      {"no limiter in the rack", fx(Id::Limiter, 0, 0), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(find_insert(inserts, c.lane), c.index) << c.name;
  }
}

// Checks the range separately from the clamped value, so a failure shows which of the two is
// wrong.
TEST(ClampValueTest, HoldsValuesIntoTheLanesRange) {
  using Id = RackEffectId;
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const std::vector<Insert> inserts = rack({EffectKind::Gain, EffectKind::Compressor});
  struct Case {
    std::string name;
    AutomationLane lane;
    LaneRange range;
    float value;
    float clamped;
  };
  // NaN must land on the lower end, -60 for volume, though it compares false with both ends. A
  // lane without a matching insert or parameter falls back to 0 to 1: -3 becomes 0 and 0.25 stays.
  // The compressor's parameters run from 0 to 5, so 6 is the first it lacks.
  const std::vector<Case> cases{
      {"volume above", AutomationLane::volume(), {-60, 12}, 20, 12},
      {"volume NaN", AutomationLane::volume(), {-60, 12}, kNaN, -60},
      {"volume below", AutomationLane::volume(), {-60, 12}, -100, -60},
      {"volume inside", AutomationLane::volume(), {-60, 12}, -6.5f, -6.5f},
      {"pan right of right", AutomationLane::pan(), {-1, 1}, 2, 1},
      {"pan NaN", AutomationLane::pan(), {-1, 1}, kNaN, -1},
      {"pan minus infinity", AutomationLane::pan(), {-1, 1}, -kInf, -1},
      {"compressor threshold above", fx(Id::Compressor, 0, 0), {-80, 0}, 10, 0},
      {"compressor threshold NaN", fx(Id::Compressor, 0, 0), {-80, 0}, kNaN, -80},
      {"compressor ratio below", fx(Id::Compressor, 0, 1), {1, 50}, 0.5f, 1},
      {"gain plus infinity", fx(Id::Amplify, 0, 0), {-96, 24}, kInf, 24},
      {"a parameter the kind lacks", fx(Id::Compressor, 0, 6), {0, 1}, 5, 1},
      {"a parameter the kind lacks, NaN", fx(Id::Compressor, 0, 6), {0, 1}, kNaN, 0},
      {"no such insert", fx(Id::Limiter, 0, 0), {0, 1}, -3, 0},
      {"no second compressor", fx(Id::Compressor, 1, 0), {0, 1}, 0.25f, 0.25f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(value_range(inserts, c.lane), c.range) << c.name;
    EXPECT_EQ(clamp_value(inserts, c.lane, c.value), c.clamped) << c.name;
  }
}

TEST(LaneAutomationTest, GivesTheAutomationTheLaneEdits) {
  using Id = RackEffectId;
  session::Track track;
  track.inserts = rack({EffectKind::Compressor, EffectKind::Reverb, EffectKind::Compressor});
  session::Automation kept;
  kept.points.push_back({100, -30.0f});
  // Position 2 holds the second compressor, which lanes address as occurrence 1; the reverb
  // between them does not count.
  track.inserts[2].automation[0] = kept;

  // Addresses are compared, since an edit must reach the track's own automation and an equal copy
  // would not do.
  EXPECT_EQ(lane_automation_mut(track, AutomationLane::volume()), &track.strip.volume_automation);
  EXPECT_EQ(lane_automation_mut(track, AutomationLane::pan()), &track.strip.pan_automation);

  session::Automation* existing = lane_automation_mut(track, fx(Id::Compressor, 1, 0));
  ASSERT_NE(existing, nullptr);
  EXPECT_EQ(existing, &track.inserts[2].automation.at(0));
  EXPECT_EQ(*existing, kept);

  // Asking is enough to add an empty lane to the insert.
  session::Automation* created = lane_automation_mut(track, fx(Id::Compressor, 1, 3));
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created, &track.inserts[2].automation.at(3));
  EXPECT_TRUE(created->points.empty());
  // The two keys are 0, set above, and 3, just created. The first compressor stays empty, which
  // shows that the occurrence was respected.
  EXPECT_EQ(track.inserts[2].automation.size(), 2u);
  EXPECT_TRUE(track.inserts[0].automation.empty());

  // A refused request must leave no trace. The last one matters most: its insert exists, but
  // asking for parameter 6 must not add an automation entry to it.
  const auto before = track.inserts;
  EXPECT_EQ(lane_automation_mut(track, fx(Id::Compressor, 2, 0)), nullptr);
  EXPECT_EQ(lane_automation_mut(track, fx(Id::Limiter, 0, 0)), nullptr);
  EXPECT_EQ(lane_automation_mut(track, fx(Id::Compressor, 0, 6)), nullptr);
  EXPECT_EQ(track.inserts, before);
}

}  // namespace
}  // namespace sound_app::document
