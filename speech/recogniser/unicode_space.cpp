/*
 * Trims in two passes that differ because UTF-8 decodes only forwards: the front is counted off
 * character by character, while the back is found by stepping to the last character's lead byte,
 * decoding it and dropping it if it is white space.
 */
#include "speech/recogniser/unicode_space.h"

#include "base/utf8_chars.h"

namespace ml::speech {

std::string_view trim_unicode_space(std::string_view text) {
  std::size_t leading = 0;
  base::for_each_char(text, [&leading](char32_t c, std::string_view bytes) {
    if (!base::is_white_space(c)) {
      return false;
    }
    leading += bytes.size();
    return true;
  });
  text.remove_prefix(leading);
  while (!text.empty()) {
    std::size_t start = text.size() - 1;
    // Continuation bytes have the form 10xxxxxx, so U+00A0 (C2 A0) is entered at A0 and stepped
    // back to C2.
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
      --start;
    }
    bool space = false;
    base::for_each_char(text.substr(start), [&space](char32_t c, std::string_view) {
      space = base::is_white_space(c);
      return false;
    });
    if (!space) {
      break;
    }
    text.remove_suffix(text.size() - start);
  }
  return text;
}

}  // namespace ml::speech
