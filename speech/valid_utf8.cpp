/*
 * Walks the bytes one sequence at a time: the lead byte fixes the length and the lowest code point
 * that length may carry, then the assembled value is range-checked. Empty input is valid.
 */
#include "speech/valid_utf8.h"

#include <cstdint>

namespace ml {

bool is_valid_utf8(std::string_view bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto lead = static_cast<std::uint8_t>(bytes[at]);
    std::size_t length = 0;
    char32_t lowest = 0;
    if (lead < 0x80) {
      ++at;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      lowest = 0x10000;
    } else {
      return false;
    }
    // Checked before the loop below, which would otherwise read past the end of a truncated
    // sequence.
    if (at + length > bytes.size()) {
      return false;
    }
    // Keeps the lead's payload bits: length 3 gives the mask 0x0F, so 0xE2 leaves 2.
    char32_t c = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
      const auto next = static_cast<std::uint8_t>(bytes[at + i]);
      if ((next & 0xC0) != 0x80) {
        return false;
      }
      c = (c << 6) | (next & 0x3F);
    }
    if (c < lowest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      return false;
    }
    at += length;
  }
  return true;
}

}  // namespace ml
