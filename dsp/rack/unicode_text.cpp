/*
 * Tests text for blankness by looking for a character that is not white space.
 */
#include "dsp/rack/unicode_text.h"

#include "base/utf8_chars.h"

namespace sound_app::dsp {
bool is_blank(std::string_view text) {
  // Stays true for empty text, where the callback never runs.
  bool blank = true;
  base::for_each_char(text, [&](char32_t c, std::string_view) {
    blank = base::is_white_space(c);
    return blank;
  });
  return blank;
}

}  // namespace sound_app::dsp
