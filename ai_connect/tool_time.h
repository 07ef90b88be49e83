#pragma once

// Times of tool arguments: seconds to frames and the range a call names. The
// questions write their times with base::clock_time_text.

#include <cstdint>
#include <expected>
#include <optional>
#include <utility>

#include "ai_connect/tool_reply.h"

namespace sound_app::ai {

// Frames of `seconds` at `rate`: finite and not negative (-0.0 passes), else
// `invalid_arguments` "Times are seconds from 0."; rounded half away from zero,
// saturated to 64 bits, then at most `limit`.
[[nodiscard]] std::expected<std::uint64_t, ai_connect::ToolError> seconds_to_frames(double seconds, std::uint32_t rate,
                                                                                    std::uint64_t limit);

struct FrameRange {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  bool operator==(const FrameRange&) const = default;
};

// The range a call names: both times given (the end lowered to `length`, the start
// before it), neither (the selection when it is not empty, else 0 to `length`), or
// a refusal.
[[nodiscard]] std::expected<FrameRange, ai_connect::ToolError> resolve_range(std::optional<double> start,
                                                                            std::optional<double> end,
                                                                            FrameRange selection, std::uint32_t rate,
                                                                            std::uint64_t length);

}  // namespace sound_app::ai
