#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sound_app::audio {

// The first `count` characters (Unicode scalar values) of UTF-8 text, or the
// whole text when it is shorter. Never splits a character.
std::string take_chars(std::string_view text, std::size_t count);

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or
// values above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

}  // namespace sound_app::audio
