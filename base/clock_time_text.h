#pragma once

// A position in frames as a clock shows it, for texts that name a time in a
// document.

#include <cstdint>
#include <string>

namespace base {

// Minutes, seconds and milliseconds below an hour ("1:05.250"), hours, minutes,
// seconds and milliseconds from one on ("2:00:00.000"). The milliseconds are
// exact and rounded down; a rate of 0 counts as 1.
std::string clock_time_text(std::uint64_t frames, std::uint32_t rate);

}  // namespace base
