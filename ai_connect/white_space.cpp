/*
 * Finds the outermost characters that are not white space in one pass and returns a view into the
 * caller's bytes.
 */
#include "ai_connect/white_space.h"

#include <algorithm>

#include "base/utf8_chars.h"

namespace sound_app::ai_connect {

std::string_view trim_white_space(std::string_view text) {
  std::size_t first = text.size();
  std::size_t last = 0;
  std::size_t at = 0;
  base::for_each_char(text, [&](char32_t c, std::string_view bytes) {
    if (!base::is_white_space(c)) {
      first = std::min(first, at);
      last = at + bytes.size();
    }
    at += bytes.size();
    return true;
  });
  // For two spaces, "a b" and one space, first is 2 and last 5; all-white text leaves first at the
  // size and last at 0.
  return first >= last ? std::string_view() : text.substr(first, last - first);
}

}  // namespace sound_app::ai_connect
