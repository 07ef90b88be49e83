#pragma once

// Case mapping of UTF-8 text by the platform's full Unicode rules ("ß" upper-cases to "SS").

#include <string>
#include <string_view>

namespace ui {

std::string to_upper(std::string_view text);
std::string to_lower(std::string_view text);

}  // namespace ui
