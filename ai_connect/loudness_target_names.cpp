/*
 * Turns a loudness target's name into its position in the name table, which serves as the target
 * index.
 */
#include "ai_connect/loudness_target_names.h"

#include <algorithm>

#include "dsp/offline/loudness_targets.h"

namespace sound_app::ai {

// Only the counts are compared; the order of both tables has to be kept equal by hand.
static_assert(kLoudnessTargetNames.size() == dsp::kLoudnessTargets.size());

std::expected<std::uint8_t, ai_connect::ToolError> parse_loudness_target(std::string_view text) {
  const auto found = std::ranges::find(kLoudnessTargetNames, text);
  if (found == kLoudnessTargetNames.end()) {
    return std::unexpected(ai_connect::ToolError{
        ai_connect::ToolErrorCode::InvalidArguments,
        "target is podcast, streaming, broadcast, broadcast_us or audiobook."});
  }
  return static_cast<std::uint8_t>(found - kLoudnessTargetNames.begin());
}

}  // namespace sound_app::ai
