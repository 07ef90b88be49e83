/*
 * Reads an effect's parameters back as pairs of index and value.
 */
#include "engine/live_params.h"

namespace sound_app::engine {

std::vector<ParamChange> live_param_changes(const session::Effect& effect) {
  const std::uint8_t count = session::Effect::param_count(effect.kind());
  std::vector<ParamChange> changes;
  changes.reserve(count);
  for (std::uint32_t index = 0; index < count; ++index) {
    // Indices without a value are skipped, so list positions may differ from parameter indices.
    if (const auto value = effect.param(index)) changes.push_back({index, *value});
  }
  return changes;
}

}  // namespace sound_app::engine
