#pragma once

// Texts counted by characters (Unicode scalar values of UTF-8); base::first_chars
// cuts them.

#include <cstddef>
#include <string_view>

namespace sound_app::session {

// Whether `text` holds more than `limit` characters; stops counting past it.
bool has_more_chars_than(std::string_view text, std::size_t limit);

}  // namespace sound_app::session
