#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "session/marker.h"

namespace sound_app::audio {

// Marker lists as tab-separated text: a header line, then per marker its
// name, start, duration, "decimal", "Cue" and its note.
struct MarkerText {
  // The list as text; times are H:MM:SS.mmm, cut (not rounded) to the
  // millisecond. Tabs and line breaks in names and notes become spaces.
  // (`export` itself is a reserved word.)
  static std::string export_list(std::span<const session::Marker> markers,
                                 std::uint32_t sample_rate);
};

// Why a marker list could not be read: "line {} has no start time", "line {}:
// bad start time" or "too many markers".
struct MarkerListError {
  std::string message;
  friend bool operator==(const MarkerListError&, const MarkerListError&) = default;
};

// The fields of a line between separators, in order.
std::vector<std::string_view> split_fields(std::string_view line, char separator);

// A time such as 90, 1:30 or 0:01:30.25 (each part a non-negative decimal
// number, folded by 60) as a frame at `sample_rate`, rounded half away from
// zero; an empty field is 0; nothing for a malformed time or one over
// 10,000,000 seconds.
std::optional<std::uint64_t> parse_marker_time(std::string_view text, std::uint32_t sample_rate);

// Reads a marker list written by MarkerText::export_list or any list of
// tab- or comma-separated lines of name, start[, duration, -, -, note], within
// the marker limits of session::SoundFileLimits.
[[nodiscard]] std::expected<std::vector<session::Marker>, MarkerListError> parse_marker_list(
    std::string_view text, std::uint32_t sample_rate);

}  // namespace sound_app::audio
