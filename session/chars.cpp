#include "session/chars.h"

namespace sound_app::session {
namespace {

bool starts_char(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// The byte offset after the first `count` characters, or npos when the text has
// no more than `count`.
std::size_t end_of_chars(std::string_view text, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (starts_char(text[i]) && seen++ == count) return i;
  }
  return std::string_view::npos;
}

// The length of the sequence that `lead` starts and the range its second byte
// must lie in; 0 for a byte that starts none.
struct Sequence {
  std::size_t length;
  unsigned char second_min;
  unsigned char second_max;
};

Sequence sequence_of(unsigned char lead) {
  if (lead < 0x80) return {1, 0, 0};
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  if (lead == 0xED) return {3, 0x80, 0x9F};  // no surrogates
  if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const Sequence sequence = sequence_of(static_cast<unsigned char>(bytes[i]));
    if (sequence.length == 0 || bytes.size() - i < sequence.length) return false;
    for (std::size_t k = 1; k < sequence.length; ++k) {
      const auto byte = static_cast<unsigned char>(bytes[i + k]);
      const unsigned char low = k == 1 ? sequence.second_min : 0x80;
      const unsigned char high = k == 1 ? sequence.second_max : 0xBF;
      if (byte < low || byte > high) return false;
    }
    i += sequence.length;
  }
  return true;
}

bool has_more_chars_than(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return false;  // never more characters than bytes
  return end_of_chars(text, limit) != std::string_view::npos;
}

std::string cut_to_chars(std::string_view text, std::size_t count) {
  return std::string(text.substr(0, end_of_chars(text, count)));
}

}  // namespace sound_app::session
