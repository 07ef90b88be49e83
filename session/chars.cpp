#include "session/chars.h"

#include "base/utf8_chars.h"

namespace sound_app::session {
namespace {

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
  return base::first_chars(text, limit).size() < text.size();
}

}  // namespace sound_app::session
