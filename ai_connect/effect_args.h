#pragma once

// The rack effect an assistant names in apply_effect: the tool's own short names
// first, then the rack's identifiers, with `amount` and the equalizer's `preset`.

#include <expected>
#include <optional>
#include <string_view>

#include "ai_connect/tool_reply.h"
#include "dsp/rack/rack_item.h"

namespace sound_app::ai {

// The rack item, on, with its values put into their ranges (an amount past a
// range is clamped, never refused). `amount` counts only when finite; `preset`
// only for "eq" and "equalizer".
[[nodiscard]] std::expected<dsp::RackItem, ai_connect::ToolError> rack_item_from_effect_args(
    std::string_view effect, std::optional<float> amount, const std::optional<std::string_view>& preset);

}  // namespace sound_app::ai
