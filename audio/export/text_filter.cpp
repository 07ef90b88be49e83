#include "audio/export/text_filter.h"

#include <cstdint>

#include "base/utf8_lossy.h"

namespace sound_app::audio {

namespace {

// The length of the UTF-8 sequence that begins with `lead`; the text is valid.
std::size_t sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

char32_t decode(std::string_view sequence) {
  const auto lead = static_cast<unsigned char>(sequence[0]);
  if (sequence.size() == 1) {
    return lead;
  }
  char32_t value = lead & (0x7F >> sequence.size());
  for (std::size_t i = 1; i < sequence.size(); ++i) {
    value = (value << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3F);
  }
  return value;
}

}  // namespace

std::string filter_control_chars(std::string_view text, std::optional<char> replacement,
                                 std::size_t max_chars) {
  const std::string valid = base::utf8_lossy(text);
  std::string result;
  result.reserve(valid.size());
  std::size_t kept = 0;
  for (std::size_t at = 0; at < valid.size() && kept < max_chars;) {
    const std::size_t length = sequence_length(static_cast<unsigned char>(valid[at]));
    const std::string_view sequence(valid.data() + at, length);
    at += length;
    if (is_control_char(decode(sequence))) {
      if (!replacement) {
        continue;
      }
      result.push_back(*replacement);
    } else {
      result.append(sequence);
    }
    ++kept;
  }
  return result;
}

}  // namespace sound_app::audio
