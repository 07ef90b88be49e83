#pragma once

// Texts counted by characters (Unicode scalar values of UTF-8); base::first_chars
// cuts them.

#include <cstddef>
#include <string_view>

namespace sound_app::session {

// Whether `text` holds more than `limit` characters; stops counting past it.
bool has_more_chars_than(std::string_view text, std::size_t limit);

// Whether `bytes` are well-formed UTF-8 (no overlong forms, surrogates or values
// above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

}  // namespace sound_app::session
