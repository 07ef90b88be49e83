/*
 * Builds the list of lanes a track offers and resolves a lane back to the insert, range and
 * automation it stands for. Effect lanes carry an identity plus an occurrence number rather than a
 * rack position, so automation_lanes and find_insert must count inserts the same way. Range
 * lookup, clamping and automation access for effect lanes go through find_insert, while volume and
 * pan are answered before the rack is searched.
 */
#include "document/edits/automation_lanes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "dsp/rack/rack_params.h"

namespace sound_app::document {
namespace {

using session::Effect;
using session::Insert;

constexpr LaneRange kVolumeRange{-60.0f, 12.0f};
constexpr LaneRange kPanRange{-1.0f, 1.0f};
constexpr LaneRange kFallbackRange{0.0f, 1.0f};

// Every effect kind has a rack identity, so every insert is counted.
dsp::RackEffectId rack_identity(const Insert& insert) {
  return dsp::rack_effect_of(insert.effect.kind());
}

// The strict comparison also refuses a range of a single value, and it guarantees std::clamp gets
// a minimum below its maximum.
bool usable(const session::ParamRange& range) {
  return std::isfinite(range.min) && std::isfinite(range.max) && range.min < range.max;
}

}  // namespace

std::vector<AutomationLane> automation_lanes(std::span<const Insert> inserts) {
  std::vector<AutomationLane> lanes{AutomationLane::volume(), AutomationLane::pan()};
  std::array<std::uint64_t, dsp::kRackEffectCount> earlier{};
  for (const Insert& insert : inserts) {
    const dsp::RackEffectId id = rack_identity(insert);
    // The count rises before parameters are filtered, so an insert that yields no lanes still
    // takes a number: identities A, B, A get occurrences 0, 0, 1.
    const std::uint64_t occurrence = earlier[dsp::index_of(id)]++;
    const session::EffectKind kind = insert.effect.kind();
    for (const dsp::RackParam& descriptor : dsp::rack_params(id)) {
      if (descriptor.kind != dsp::RackParamKind::Number) continue;
      const auto param = Effect::param_index(kind, descriptor.key);
      if (!param || !Effect::param_range(kind, *param)) continue;
      lanes.push_back({LaneKind::EffectParameter, id, occurrence, *param});
    }
  }
  return lanes;
}

std::optional<std::size_t> find_insert(std::span<const Insert> inserts,
                                       const AutomationLane& lane) {
  if (lane.kind != LaneKind::EffectParameter) return std::nullopt;
  std::uint64_t seen = 0;
  for (std::size_t i = 0; i < inserts.size(); ++i) {
    if (rack_identity(inserts[i]) != lane.effect) continue;
    // The old count is compared and then raised, so occurrence 1 passes over the first match and
    // returns the second.
    if (seen++ == lane.occurrence) return i;
  }
  return std::nullopt;
}

LaneRange value_range(std::span<const Insert> inserts, const AutomationLane& lane) {
  switch (lane.kind) {
    case LaneKind::Volume: return kVolumeRange;
    case LaneKind::Pan: return kPanRange;
    case LaneKind::EffectParameter: break;
  }
  const auto index = find_insert(inserts, lane);
  if (!index) return kFallbackRange;
  const auto range = Effect::param_range(inserts[*index].effect.kind(), lane.param);
  if (!range || !usable(*range)) return kFallbackRange;
  return {range->min, range->max};
}

float clamp_value(std::span<const Insert> inserts, const AutomationLane& lane, float value) {
  const LaneRange range = value_range(inserts, lane);
  // std::clamp would hand a NaN back, because its comparisons with both bounds are false.
  if (std::isnan(value)) return range.min;
  return std::clamp(value, range.min, range.max);
}

session::Automation* lane_automation_mut(session::Track& track, const AutomationLane& lane) {
  switch (lane.kind) {
    case LaneKind::Volume: return &track.strip.volume_automation;
    case LaneKind::Pan: return &track.strip.pan_automation;
    case LaneKind::EffectParameter: break;
  }
  const auto index = find_insert(track.inserts, lane);
  if (!index) return nullptr;
  Insert& insert = track.inserts[*index];
  if (!Effect::param_range(insert.effect.kind(), lane.param)) return nullptr;
  return &insert.automation[lane.param];
}

}  // namespace sound_app::document
