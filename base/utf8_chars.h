#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace base {

// The first `count` characters of UTF-8 text, or all of it when it holds no
// more. Every byte but a continuation byte (10xxxxxx) starts a character, so the
// cut never falls inside a well-formed one; in damaged text a stray continuation
// byte stays with the character before it (one at the very start belongs to
// none), and a byte that cannot start a character counts as one.
constexpr std::string_view first_chars(std::string_view text, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const bool starts_char = (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
    if (starts_char && seen++ == count) {
      return text.substr(0, at);
    }
  }
  return text;
}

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

// Whether `c` is one of Unicode's White_Space characters.
constexpr bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

// The text without Unicode white space at either end.
inline std::string_view trim_white_space(std::string_view text) {
  std::size_t first = text.size();
  std::size_t end = 0;
  for_each_char(text, [&](char32_t c, std::string_view bytes) {
    if (is_white_space(c)) return true;
    const auto at = static_cast<std::size_t>(bytes.data() - text.data());
    first = std::min(first, at);
    end = at + bytes.size();
    return true;
  });
  return first >= end ? std::string_view() : text.substr(first, end - first);
}

}  // namespace base
