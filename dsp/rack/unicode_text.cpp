#include "dsp/rack/unicode_text.h"

#include <cstdint>

#include "base/utf8_chars.h"

namespace sound_app::dsp {
namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::size_t prefix_of_scalars(std::string_view text, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (is_continuation(static_cast<unsigned char>(text[i]))) continue;
    if (seen++ == count) return i;
  }
  return text.size();
}

bool is_blank(std::string_view text) {
  bool blank = true;
  base::for_each_char(text, [&](char32_t c, std::string_view) {
    blank = base::is_white_space(c);
    return blank;
  });
  return blank;
}

}  // namespace sound_app::dsp
