#pragma once

// Texts counted and cut by characters (Unicode scalar values of UTF-8), never
// inside one.

#include <cstddef>
#include <string>
#include <string_view>

namespace sound_app::session {

// Whether `text` holds more than `limit` characters; stops counting past it.
bool has_more_chars_than(std::string_view text, std::size_t limit);

// Whether `bytes` are well-formed UTF-8 (no overlong forms, surrogates or values
// above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// The first `count` characters of `text`, all of it when shorter.
std::string cut_to_chars(std::string_view text, std::size_t count);

}  // namespace sound_app::session
