/*
 * Turns the seconds of a tool call into frame numbers and settles which frames the call works on.
 * Both public functions convert through frames_of, which checks a time before rounding it, so a
 * bad value becomes an error and not a frame. seconds_to_frames caps its result silently, while
 * resolve_range caps only the end and refuses given times that leave no frames.
 */
#include "ai_connect/tool_time.h"

#include <algorithm>
#include <cmath>

#include "base/saturating.h"

namespace sound_app::ai {

using ai_connect::ToolError;
using ai_connect::ToolErrorCode;

namespace {

std::unexpected<ToolError> invalid(std::string message) {
  return std::unexpected(ToolError{ToolErrorCode::InvalidArguments, std::move(message)});
}

std::expected<std::uint64_t, ToolError> frames_of(double seconds, std::uint32_t rate) {
  // NaN is not less than 0, so only the isfinite test stops it.
  if (!std::isfinite(seconds) || seconds < 0) {
    return invalid("Times are seconds from 0.");
  }
  return base::saturating_round<std::uint64_t>(seconds * static_cast<double>(rate));
}

}  // namespace

std::expected<std::uint64_t, ToolError> seconds_to_frames(double seconds, std::uint32_t rate, std::uint64_t limit) {
  const auto frames = frames_of(seconds, rate);
  if (!frames) {
    return std::unexpected(frames.error());
  }
  return std::min(*frames, limit);
}

std::expected<FrameRange, ToolError> resolve_range(std::optional<double> start, std::optional<double> end,
                                                   FrameRange selection, std::uint32_t rate, std::uint64_t length) {
  if (start && end) {
    const auto start_frame = frames_of(*start, rate);
    if (!start_frame) {
      return std::unexpected(start_frame.error());
    }
    const auto end_frame = frames_of(*end, rate);
    if (!end_frame) {
      return std::unexpected(end_frame.error());
    }
    // At 48000 Hz and a length of 96000, 1 to 5 seconds gives 48000 to 240000, cut to 48000 to
    // 96000. The start stays uncapped, so one at or past the length fails the next test.
    const std::uint64_t clamped_end = std::min(*end_frame, length);
    if (*start_frame >= clamped_end) {
      return invalid("end must come after start.");
    }
    return FrameRange{*start_frame, clamped_end};
  }
  if (start || end) {
    return invalid("Give both start and end, or neither.");
  }
  if (selection.start < selection.end) {
    return selection;
  }
  return FrameRange{0, length};
}

}  // namespace sound_app::ai
