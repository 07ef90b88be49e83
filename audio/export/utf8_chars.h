#pragma once

#include <string_view>

namespace sound_app::audio {

// Calls `visit(character, its bytes)` for each character of valid UTF-8 text
// in order; stops early when `visit` returns false.
template <class Visit>
void for_each_char(std::string_view text, Visit&& visit) {
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length && at + i < text.size(); ++i) {
      c = (c << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    }
    const std::string_view bytes = text.substr(at, length);
    at += length;
    if (!visit(c, bytes)) {
      return;
    }
  }
}

}  // namespace sound_app::audio
