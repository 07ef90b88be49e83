/*
 * Makes the bytes valid UTF-8 first, then keeps, replaces or drops one character at a time, so a
 * cut never splits a multi-byte character.
 */
#include "audio/export/text_filter.h"

#include "base/utf8_chars.h"
#include "base/utf8_lossy.h"

namespace sound_app::audio {

std::string filter_control_chars(std::string_view text, std::optional<char> replacement,
                                 std::size_t max_chars) {
  const std::string valid = base::utf8_lossy(text);
  std::string result;
  result.reserve(valid.size());
  std::size_t kept = 0;
  base::for_each_char(valid, [&](char32_t c, std::string_view bytes) {
    if (kept == max_chars) {
      return false;
    }
    if (!is_control_char(c)) {
      result.append(bytes);
    } else if (replacement) {
      result.push_back(*replacement);
    } else {
      // Leaves before the count, so removed characters use up no room: "a\nb" with max_chars 2
      // gives "ab".
      return true;
    }
    ++kept;
    return true;
  });
  return result;
}

}  // namespace sound_app::audio
