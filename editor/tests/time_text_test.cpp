/*
 * Pins the exact text of three time formatters. position_text and length_text run over tables of
 * frame count, sample rate and expected string, while recording_time_text takes two clock
 * readings. Both tables end on the largest 64-bit frame count, and a failing row prints its frames
 * and rate.
 */
#include "editor/window/time_text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <string>
#include <vector>

namespace sound_app::editor {
namespace {

constexpr std::uint64_t kLast = std::numeric_limits<std::uint64_t>::max();

struct FramesCase {
  std::uint64_t frames;
  std::uint32_t rate;
  std::string text;
};

TEST(TimeTextTest, ThePositionIsCutToTheTenth) {
  // 172,799,999 frames is one frame short of an hour: rounding would read 1:00:00.0, cutting keeps
  // 59:59.9. A rate of 0 counts as one frame per second, so 3 frames read 0:03.0.
  const std::vector<FramesCase> cases = {
      {0, 48000, "0:00.0"},
      {4'006'560, 48000, "1:23.4"},        // 83.47 s
      {178'800'000, 48000, "1:02:05.0"},   // 3725 s
      {172'799'999, 48000, "59:59.9"},
      {172'800'000, 48000, "1:00:00.0"},
      {3, 0, "0:03.0"},
      // Formed in 128 bits: a session's saturated end after going to the end does not wrap.
      {kLast, 48000, "106751991167:18:02.3"},
      {kLast, 1, "5124095576030431:00:15.0"},
  };
  for (const FramesCase& c : cases) EXPECT_EQ(position_text(c.frames, c.rate), c.text) << c.frames << "@" << c.rate;
}

TEST(TimeTextTest, ALengthShowsWholeSeconds) {
  const std::vector<FramesCase> cases = {
      {0, 48000, "0:00"},          {44100 * 187, 44100, "3:07"}, {48000 * 3599 + 47999, 48000, "59:59"},
      {48000 * 3600, 48000, "1:00:00"}, {5, 0, "0:05"},        {kLast, 1, "5124095576030431:00:15"},
  };
  for (const FramesCase& c : cases) EXPECT_EQ(length_text(c.frames, c.rate), c.text) << c.frames << "@" << c.rate;
}

TEST(TimeTextTest, ARecordingCountsMinutesWithoutHoursAndNeverBelowZero) {
  const auto start = std::chrono::steady_clock::time_point{} + std::chrono::hours(10);
  EXPECT_EQ(recording_time_text(start, start + std::chrono::minutes(75)), "75:00");
  // 61.999 s is cut to 1:01, not rounded up to 1:02.
  EXPECT_EQ(recording_time_text(start, start + std::chrono::milliseconds(61'999)), "1:01");
  EXPECT_EQ(recording_time_text(start, start - std::chrono::seconds(5)), "0:00");
}

}  // namespace
}  // namespace sound_app::editor
