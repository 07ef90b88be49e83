#pragma once

// Times of tool arguments and questions: seconds to frames, the range a call
// names, and the time texts of the questions.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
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

// "1:05.250" below an hour, "2:00:00.000" from one on; the milliseconds are exact
// and rounded down; a rate of 0 counts as 1.
std::string format_time(std::uint64_t frames, std::uint32_t rate);

}  // namespace sound_app::ai
