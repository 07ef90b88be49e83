#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sound_app::audio {

// Whether a character is a control character: below U+0020 or U+007F to U+009F.
constexpr bool is_control_char(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// The text (invalid UTF-8 replaced) with every control character replaced by
// `replacement`, or removed when there is none, and cut after `max_chars`
// characters.
std::string filter_control_chars(std::string_view text, std::optional<char> replacement,
                                 std::size_t max_chars);

}  // namespace sound_app::audio
