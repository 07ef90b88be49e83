#pragma once

// The loudness targets as assistants name them, in the order of the
// application's loudness target index.

#include <array>
#include <cstdint>
#include <expected>
#include <string_view>

#include "ai_connect/tool_reply.h"

namespace sound_app::ai {

inline constexpr std::array<std::string_view, 5> kLoudnessTargetNames = {
    "streaming", "podcast", "broadcast", "broadcast_us", "audiobook",
};

// The target index of `text`, matched exactly, or `invalid_arguments`
// "target is podcast, streaming, broadcast, broadcast_us or audiobook.".
[[nodiscard]] std::expected<std::uint8_t, ai_connect::ToolError> parse_loudness_target(std::string_view text);

}  // namespace sound_app::ai
