#pragma once

#include <cstdint>
#include <vector>

#include "session/effect.h"

namespace sound_app::engine {

struct ParamChange {
  std::uint32_t index = 0;
  float value = 0.0f;
  friend bool operator==(const ParamChange&, const ParamChange&) = default;
};

// What a playing insert is told when its effect is changed: every parameter of
// the kind that has a value, in index order. The engine passes each on as one
// insert-parameter command; the processor clamps it.
std::vector<ParamChange> live_param_changes(const session::Effect& effect);

}  // namespace sound_app::engine
