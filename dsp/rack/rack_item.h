#pragma once

// One effect of a rack, a favourite or a preset, with its JSON form, and the
// processing step an enabled item turns into.

#include <cstddef>
#include <variant>
#include <vector>

#include "base/json/error.h"
#include "base/json/value.h"
#include "dsp/offline/offline_op.h"
#include "dsp/rack/rack_effect_id.h"
#include "session/effect.h"

namespace sound_app::dsp {

struct RackItem {
  RackEffectId fx = RackEffectId::NoiseReduction;
  std::vector<float> values;  // one per parameter, in the order of the identifier's table
  bool on = true;

  // Exactly one value per parameter, each through the value rule (missing ones take
  // their defaults, extra ones are dropped).
  void normalize();
  // The value of parameter `index` (below the parameter count) with the value rule
  // applied: the stored one, or the default when the list is too short.
  float param_value(std::size_t index) const;

  friend bool operator==(const RackItem&, const RackItem&) = default;
};

// What an enabled rack item runs as: a real-time effect or an offline operation.
using RackStep = std::variant<session::Effect, OfflineOp>;

// {"fx": text, "values": [each float widened to a double, non-finite as null], "on": bool}.
base::json::Value rack_item_to_json(const RackItem& item);

// Reads the object form (fx and values required, on defaulting to true, other keys
// skipped) or the array form [fx, values] / [fx, values, on]. The identifier is one
// of the 32 texts exactly, or a one-key object {"echo": null}; the values are numbers
// only, narrowed to floats (beyond the float range an infinity).
base::json::Result<RackItem> read_rack_item(const base::json::Value& value);

// A JSON array of rack items; one bad element fails the whole list.
base::json::Result<std::vector<RackItem>> read_rack_items(const base::json::Value& value);

}  // namespace sound_app::dsp
