#pragma once

// Case mapping of UTF-8 text by the platform's full Unicode rules ("ß" upper-cases to "SS"), and
// the character classes that go with it.

#include <string>
#include <string_view>

namespace ui {

std::string to_upper(std::string_view text);
std::string to_lower(std::string_view text);

// A Unicode letter or number of any script.
bool is_alphanumeric(char32_t c);

}  // namespace ui
