/*
 * Turns frame counts, ruler seconds and steady-clock times into display text. The play position
 * and the length share one pattern: scale and divide in integers, then split the quotient with /
 * and %, adding an hours field only once it is nonzero. Ruler labels start from doubles, so they
 * round to the shown decimals before the split. None of the functions keeps state.
 */
#include "editor/window/time_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "base/saturating.h"

namespace sound_app::editor {
namespace {

using Wide = unsigned __int128;

// frames × scale / rate in 128 bits, so that no 64-bit frame count wraps; the quotient fits
// 64 bits for any scale up to the rate.
std::uint64_t scaled(std::uint64_t frames, std::uint32_t scale, std::uint32_t rate) {
  return static_cast<std::uint64_t>(static_cast<Wide>(frames) * scale / std::max<std::uint32_t>(rate, 1));
}

}  // namespace

// At 48000 Hz, 4005600 frames give 834 tenths: 834 / 600 is 1 minute, 83 % 60 is 23 seconds and 4
// is left over, so the text is "1:23.4".
std::string position_text(std::uint64_t frames, std::uint32_t rate) {
  const Wide tenths = static_cast<Wide>(frames) * 10 / std::max<std::uint32_t>(rate, 1);
  const auto hours = static_cast<std::uint64_t>(tenths / 36000);
  const auto minutes = static_cast<unsigned>(tenths / 600 % 60);
  const auto seconds = static_cast<unsigned>(tenths / 10 % 60);
  const auto tenth = static_cast<unsigned>(tenths % 10);
  if (hours == 0) return fmt::format("{}:{:02}.{}", minutes, seconds, tenth);
  return fmt::format("{}:{:02}:{:02}.{}", hours, minutes, seconds, tenth);
}

std::string length_text(std::uint64_t frames, std::uint32_t rate) {
  const std::uint64_t seconds = scaled(frames, 1, rate);
  if (seconds <= 3599) return fmt::format("{}:{:02}", seconds / 60, seconds % 60);
  return fmt::format("{}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

std::string format_ruler_time(double seconds, double step) {
  const int decimals = step < 0.01 ? 3 : step < 1.0 ? 2 : 0;
  const double scale = decimals == 3 ? 1000.0 : 100.0;
  // Rounding comes before the split so that a carry reaches the seconds: 59.999 at a step of 0.5
  // becomes 60.0 and reads "1:00.00", not "0:59.100".
  const double t = decimals == 0 ? seconds : std::round(seconds * scale) / scale;
  const auto whole = base::saturating_truncate<std::uint64_t>(std::floor(t));
  std::string text = whole >= 3600 ? fmt::format("{}:{:02}:{:02}", whole / 3600, whole / 60 % 60, whole % 60)
                                   : fmt::format("{}:{:02}", whole / 60 % 60, whole % 60);
  if (decimals == 0) return text;
  const auto fraction = base::saturating_round<std::uint64_t>((t - static_cast<double>(whole)) * scale);
  return text + fmt::format(".{:0{}}", fraction, decimals);
}

std::string recording_time_text(std::chrono::steady_clock::time_point started,
                                std::chrono::steady_clock::time_point now) {
  const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(std::max(now - started, std::chrono::steady_clock::duration::zero())).count();
  return fmt::format("{}:{:02}", elapsed / 60, elapsed % 60);
}

}  // namespace sound_app::editor
