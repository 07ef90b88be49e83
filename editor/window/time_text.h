#pragma once

// The transport's and the tool row's time texts, cut from whole frames (never rounded); a rate
// of 0 counts as 1.

#include <chrono>
#include <cstdint>
#include <string>

namespace sound_app::editor {

// The play position to the tenth: "1:23.4", from an hour on "1:02:05.0".
std::string position_text(std::uint64_t frames, std::uint32_t rate);
// A length in whole seconds: "3:07", from an hour on "1:00:00".
std::string length_text(std::uint64_t frames, std::uint32_t rate);
// A ruler label at time `seconds` for ticks `step` seconds apart: milliseconds below a step of
// 10 ms, hundredths below 1 s, else whole seconds ("1:15.25", "1:02:05").
std::string format_ruler_time(double seconds, double step);
// The time a take has recorded, in minutes that never fold into hours ("75:00"); a start in
// the future counts as now.
std::string recording_time_text(std::chrono::steady_clock::time_point started, std::chrono::steady_clock::time_point now);

}  // namespace sound_app::editor
