/*
 * Checks the text for a position given in frames and a sample rate. Fractions of a millisecond are
 * cut off, and the hours appear only from one hour on.
 */
#include "base/clock_time_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string_view>

namespace base {
namespace {

// Multiplying this many frames by 1000 for milliseconds overflows 64 bits.
constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

TEST(ClockTimeText, MinutesBelowAnHourHoursFromOne) {
  // For example, 90,000 / 48,000 is 1.875 seconds, and 172,799,999 frames, one short of an hour,
  // stay at 59:59.999 instead of being rounded up.
  const struct {
    std::uint64_t frames;
    std::uint32_t rate;
    std::string_view text;
  } cases[] = {
      {0, 48000, "0:00.000"},
      {90'000, 48'000, "0:01.875"},
      {47, 48'000, "0:00.000"},                 // rounded down
      {48'000 * 65 + 12'000, 48'000, "1:05.250"},
      {172'799'999, 48'000, "59:59.999"},
      {172'800'000, 48'000, "1:00:00.000"},
      {345'600'000, 48'000, "2:00:00.000"},
      {3, 0, "0:03.000"},                       // a rate of 0 counts as 1
      {kMax, 1, "5124095576030431:00:15.000"},  // exact in 128 bits
      {kMax, 44'100, "116192643447:24:07.428"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(clock_time_text(c.frames, c.rate), c.text) << c.frames << " at " << c.rate;
  }
}

}  // namespace
}  // namespace base
