/*
 * Converts a frame count to whole milliseconds, then splits these into clock fields.
 */
#include "base/clock_time_text.h"

#include <fmt/format.h>

#include <algorithm>

namespace base {

std::string clock_time_text(std::uint64_t frames, std::uint32_t rate) {
  using Wide = unsigned __int128;
  // Multiplying before dividing keeps the result exact, and 128 bits keep the product from
  // overflowing. 3,132,000 frames at 48,000 give 65,250 ms, shown as "1:05.250".
  const Wide ms = static_cast<Wide>(frames) * 1000 / std::max<std::uint32_t>(rate, 1);
  // Even the largest count of frames gives fewer than 2^64 hours.
  const auto hours = static_cast<std::uint64_t>(ms / 3'600'000);
  const auto minutes = static_cast<unsigned>(ms / 60'000 % 60);
  const auto seconds = static_cast<unsigned>(ms / 1000 % 60);
  const auto thousandths = static_cast<unsigned>(ms % 1000);
  if (hours == 0) {
    return fmt::format("{}:{:02}.{:03}", minutes, seconds, thousandths);
  }
  return fmt::format("{}:{:02}:{:02}.{:03}", hours, minutes, seconds, thousandths);
}

}  // namespace base
