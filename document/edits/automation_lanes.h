#pragma once

// The automation lanes a track offers: its strip's volume and pan, and every
// numeric parameter of its inserts. A lane names an insert by its rack identity
// and how many inserts of that identity come before it, so a lane keeps pointing
// at the same effect when other effects are added to or removed from the rack.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "dsp/rack/rack_effect_id.h"
#include "session/track.h"

namespace sound_app::document {

enum class LaneKind : std::uint8_t { Volume = 0, Pan = 1, EffectParameter = 2 };

struct AutomationLane {
  LaneKind kind = LaneKind::Volume;
  // The rest is used by effect parameter lanes only.
  dsp::RackEffectId effect = dsp::RackEffectId::NoiseReduction;
  std::uint64_t occurrence = 0;  // which insert of that identity, from 0 in rack order
  std::uint64_t param = 0;       // the parameter's index within the insert's effect kind

  static constexpr AutomationLane volume() { return {LaneKind::Volume}; }
  static constexpr AutomationLane pan() { return {LaneKind::Pan}; }
  friend bool operator==(const AutomationLane&, const AutomationLane&) = default;
};

struct LaneRange {
  float min = 0.0f;
  float max = 0.0f;
  friend bool operator==(const LaneRange&, const LaneRange&) = default;
};

// Volume, pan, then per insert in rack order its numeric parameters in the
// order the rack shows them. Sends are not offered.
std::vector<AutomationLane> automation_lanes(std::span<const session::Insert> inserts);

// The index of the insert an effect parameter lane targets; none for volume and
// pan lanes and when the rack holds fewer inserts of that identity.
std::optional<std::size_t> find_insert(std::span<const session::Insert> inserts,
                                       const AutomationLane& lane);

// Volume −60 … +12 dB, pan −1 … +1, an effect parameter its own range, and
// 0 … 1 for a parameter without a usable range.
LaneRange value_range(std::span<const session::Insert> inserts, const AutomationLane& lane);

// The value held into the lane's range; NaN gives the range's minimum.
float clamp_value(std::span<const session::Insert> inserts, const AutomationLane& lane,
                  float value);

// The automation the lane edits; none when its insert or parameter is missing.
// An effect parameter's entry is created empty when the insert has none yet.
session::Automation* lane_automation_mut(session::Track& track, const AutomationLane& lane);

}  // namespace sound_app::document
