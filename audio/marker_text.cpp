/*
 * Writes marker lists as text and reads them back. export_list builds each line from cleaned
 * fields and formatted times. parse_marker_list splits the text into lines and each line into
 * fields with split_fields, which parse_marker_time also uses for the parts of a time. The fields
 * are views into the caller's text, which must outlive them. The first bad start time ends the
 * read with an error and no markers.
 */
#include "audio/marker_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/saturating.h"
#include "base/utf8_chars.h"
#include "session/limits.h"

namespace sound_app::audio {
namespace {

constexpr double kMaxMarkerSeconds = 10'000'000.0;
constexpr session::SoundFileLimits kFileLimits;

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_space(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && is_space(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// Appends `value` as exactly `digits` decimal digits, zeros in front.
void append_padded(std::string& text, std::uint32_t value, int digits) {
  // There is room for three digits, so `digits` must not exceed 3; higher digits of the value are
  // dropped. The loop fills from the right, so 7 with 3 digits gives 007.
  char buffer[3];
  for (int i = digits - 1; i >= 0; --i) {
    buffer[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  text.append(buffer, static_cast<std::size_t>(digits));
}

// Appends the frame's time as hours:minutes:seconds.milliseconds.
void append_time(std::string& text, std::uint64_t frame, std::uint32_t sample_rate) {
  // frame × 1000 needs more than 64 bits; the hours then fit in 64 again.
  const unsigned __int128 rate = sample_rate == 0 ? 1 : sample_rate;
  // Integer division does the cutting: frame 100000 at 44100 Hz is 2267.57 ms, which becomes 2267
  // and is written 0:00:02.267.
  const unsigned __int128 ms = static_cast<unsigned __int128>(frame) * 1000 / rate;
  const auto hours = static_cast<std::uint64_t>(ms / 3'600'000);
  const auto rest = static_cast<std::uint32_t>(ms % 3'600'000);
  // Twenty characters hold the longest 64-bit number, so to_chars cannot run out of room.
  char buffer[20];
  text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, hours).ptr);
  text += ':';
  append_padded(text, rest / 60'000, 2);
  text += ':';
  append_padded(text, (rest % 60'000) / 1000, 2);
  text += '.';
  append_padded(text, rest % 1000, 3);
}

// Appends the text with its tabs and line breaks as spaces.
void append_without_line_breaks(std::string& text, std::string_view field) {
  // Only the part added here is changed, since the text already holds the tabs that separate the
  // fields.
  const std::size_t from = text.size();
  text += field;
  std::replace_if(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                  [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
}

// A decimal number with an optional sign, finite and not negative.
std::optional<double> parse_part(std::string_view part) {
  part = trimmed(part);
  bool negative = false;
  if (!part.empty() && (part.front() == '+' || part.front() == '-')) {
    negative = part.front() == '-';
    part.remove_prefix(1);
  }
  // The sign is taken off by hand because from_chars refuses a leading plus. It does accept a
  // minus, so a second sign is refused here; otherwise +-5 would come through as -5.
  if (part.empty() || part.front() == '+' || part.front() == '-') {
    return std::nullopt;
  }
  double value = 0.0;
  const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value,
                                            std::chars_format::general);
  // from_chars stops at the first character it cannot use and also reads inf and nan, so both the
  // end and the value are checked.
  if (error != std::errc() || end != part.data() + part.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  if (negative && value != 0.0) {
    return std::nullopt;
  }
  return value;
}

MarkerListError line_error(std::string_view form, std::size_t line) {
  return {fmt::format(fmt::runtime(form), line)};
}

}  // namespace

std::string MarkerText::export_list(std::span<const session::Marker> markers,
                                    std::uint32_t sample_rate) {
  std::string text = "Name\tStart\tDuration\tTime Format\tType\tDescription\n";
  for (const session::Marker& marker : markers) {
    append_without_line_breaks(text, marker.name);
    text += '\t';
    append_time(text, marker.start, sample_rate);
    text += '\t';
    append_time(text, marker.length, sample_rate);
    text += "\tdecimal\tCue\t";
    append_without_line_breaks(text, marker.note);
    text += '\n';
  }
  return text;
}

std::vector<std::string_view> split_fields(std::string_view line, char separator) {
  std::vector<std::string_view> fields;
  while (true) {
    const std::size_t at = line.find(separator);
    // With no separator left, `at` is npos and the whole rest becomes the last field. An empty
    // line therefore gives one empty field, and a trailing separator adds an empty one.
    fields.push_back(line.substr(0, at));
    if (at == std::string_view::npos) {
      return fields;
    }
    line.remove_prefix(at + 1);
  }
}

std::optional<std::uint64_t> parse_marker_time(std::string_view text, std::uint32_t sample_rate) {
  text = trimmed(text);
  if (text.empty()) {
    return 0;
  }
  double seconds = 0.0;
  for (std::string_view part : split_fields(text, ':')) {
    const std::optional<double> value = parse_part(part);
    if (!value) {
      return std::nullopt;
    }
    // For 1:30 this gives 1, then 1 × 60 + 30 = 90 seconds, which is frame 4320000 at 48000 Hz.
    seconds = seconds * 60.0 + *value;
  }
  if (seconds > kMaxMarkerSeconds) {
    return std::nullopt;
  }
  return base::saturating_round<std::uint64_t>(seconds * sample_rate);
}

std::expected<std::vector<session::Marker>, MarkerListError> parse_marker_list(
    std::string_view text, std::uint32_t sample_rate) {
  std::vector<session::Marker> markers;
  std::size_t number = 0;
  for (std::string_view line : split_fields(text, '\n')) {
    // Blank lines and the header are counted too, so an error names the line by its place in the
    // text.
    ++number;
    if (line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    if (trimmed(line).empty() || (number == 1 && line.starts_with("Name"))) {
      continue;
    }
    // A tab anywhere makes the whole line tab-separated, so names in such lines can hold commas.
    const char separator = line.find('\t') != std::string_view::npos ? '\t' : ',';
    const std::vector<std::string_view> fields = split_fields(line, separator);
    if (fields.size() < 2) {
      return std::unexpected(line_error("line {} has no start time", number));
    }
    const std::optional<std::uint64_t> start = parse_marker_time(fields[1], sample_rate);
    if (!start) {
      return std::unexpected(line_error("line {}: bad start time", number));
    }
    if (markers.size() == kFileLimits.max_markers) {
      return std::unexpected(MarkerListError{"too many markers"});
    }
    session::Marker marker;
    marker.name = base::first_chars(fields[0], kFileLimits.max_marker_name_chars);
    marker.start = *start;
    // A duration that cannot be read becomes 0 and the marker is kept.
    marker.length = fields.size() >= 3 ? parse_marker_time(fields[2], sample_rate).value_or(0) : 0;
    marker.note = fields.size() >= 6 ? base::first_chars(fields[5], kFileLimits.max_marker_note_chars) : "";
    markers.push_back(std::move(marker));
  }
  return markers;
}

}  // namespace sound_app::audio
