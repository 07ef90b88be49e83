/*
 * Checks how the tools turn given seconds into frames, choose the range to work on and look up
 * loudness targets by name. Each test walks a table of inputs and compares the whole result, so
 * refusals are checked down to the wording of their message.
 */
#include "ai_connect/tool_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ai_connect/loudness_target_names.h"
#include "dsp/offline/loudness_targets.h"

namespace sound_app::ai {
namespace {

using ai_connect::ToolError;
using ai_connect::ToolErrorCode;

// Used as the limit where a case should have none.
constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

ToolError invalid(std::string message) { return {ToolErrorCode::InvalidArguments, std::move(message)}; }

TEST(SecondsToFrames, RoundsSaturatesAndLimits) {
  const double inf = std::numeric_limits<double>::infinity();
  // 1e30 s at 48 kHz is far beyond what 64 bits hold, so it stops at the largest value, and the
  // limit then brings it down to 1000. A rate of 0 gives frame 0 rather than an error.
  const struct {
    double seconds;
    std::uint32_t rate;
    std::uint64_t limit;
    std::uint64_t frames;
  } cases[] = {
      {0.0, 48000, kMax, 0},
      {-0.0, 48000, kMax, 0},
      {1.5, 48000, kMax, 72000},
      {0.5, 1, kMax, 1},           // a half goes away from zero
      {2.5, 1, kMax, 3},
      {0.49999, 1, kMax, 0},
      {1e30, 48000, kMax, kMax},   // saturates
      {1e30, 48000, 1000, 1000},   // then the limit
      {10.0, 48000, 480000, 480000},
      {10.0, 0, 5, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(seconds_to_frames(c.seconds, c.rate, c.limit), c.frames) << c.seconds << " s at " << c.rate;
  }
  // -1e-9 s would round to frame 0 but is still refused, so the sign is checked before rounding;
  // -0.0 above is accepted. Infinity is refused too, although a huge finite time is merely
  // limited.
  for (const double bad : {-1e-9, -1.0, inf, -inf, std::nan("")}) {
    EXPECT_EQ(seconds_to_frames(bad, 48000, kMax), std::unexpected(invalid("Times are seconds from 0."))) << bad;
  }
}

TEST(ResolveRange, GivenTimesSelectionOrWholeDocument) {
  const std::uint64_t length = 48000 * 60;  // a minute at 48 kHz
  // Both times given come first, then a selection that is not empty, then the whole document. One
  // time alone is refused. For 60 to 61 s both ends come down to the length, 2,880,000 frames,
  // which leaves nothing between them.
  const struct {
    std::optional<double> start;
    std::optional<double> end;
    // An empty initialiser means frames 0 to 0, which counts as no selection.
    FrameRange selection;
    std::expected<FrameRange, ToolError> range;
  } cases[] = {
      {1.0, 2.0, {}, FrameRange{48000, 96000}},
      {0.0, 600.0, {}, FrameRange{0, length}},                       // the end comes down to the length
      {-0.0, 1.0, {}, FrameRange{0, 48000}},
      {60.0, 61.0, {}, std::unexpected(invalid("end must come after start."))},  // starts at the end
      {2.0, 2.0, {}, std::unexpected(invalid("end must come after start."))},
      {3.0, 2.0, {}, std::unexpected(invalid("end must come after start."))},
      {-1.0, 2.0, {}, std::unexpected(invalid("Times are seconds from 0."))},
      {1.0, NAN, {}, std::unexpected(invalid("Times are seconds from 0."))},
      {1.0, std::nullopt, {}, std::unexpected(invalid("Give both start and end, or neither."))},
      {std::nullopt, 1.0, {}, std::unexpected(invalid("Give both start and end, or neither."))},
      {std::nullopt, std::nullopt, {100, 200}, FrameRange{100, 200}},
      {std::nullopt, std::nullopt, {300, 300}, FrameRange{0, length}},  // an empty selection
      {std::nullopt, std::nullopt, {}, FrameRange{0, length}},
      {1.0, 2.0, {100, 200}, FrameRange{48000, 96000}},                 // times win over the selection
  };
  for (const auto& c : cases) {
    // -99 in a failure message marks a time that was not given.
    EXPECT_EQ(resolve_range(c.start, c.end, c.selection, 48000, length), c.range)
        << c.start.value_or(-99) << " to " << c.end.value_or(-99);
  }
}

TEST(LoudnessTargets, NamesMatchExactlyInTargetOrder) {
  // The order matters: a name's position here must be the index that parsing returns, and that
  // index also selects the entry in dsp::kLoudnessTargets.
  const struct {
    std::string_view name;
    double lufs;
    double ceiling_db;
  } targets[] = {
      {"streaming", -14, -1}, {"podcast", -16, -1}, {"broadcast", -23, -1},
      {"broadcast_us", -24, -2}, {"audiobook", -19, -3},
  };
  for (std::size_t i = 0; i < std::size(targets); ++i) {
    const auto index = parse_loudness_target(targets[i].name);
    // Must stop the test on failure, because the index is dereferenced in the next lines.
    ASSERT_EQ(index, static_cast<std::uint8_t>(i)) << targets[i].name;
    EXPECT_EQ(dsp::kLoudnessTargets[*index].lufs, targets[i].lufs);
    EXPECT_EQ(dsp::kLoudnessTargets[*index].ceiling_db, targets[i].ceiling_db);
  }
  // Names are not trimmed, case is not ignored, and a hyphen does not stand in for the underscore.
  for (const std::string_view other : {"Podcast", "PODCAST", " podcast", "podcast ", "", "broadcast-us", "tv"}) {
    EXPECT_EQ(parse_loudness_target(other),
              std::unexpected(invalid("target is podcast, streaming, broadcast, broadcast_us or audiobook.")))
        << other;
  }
}

}  // namespace
}  // namespace sound_app::ai
