#pragma once

#include <string_view>

namespace sound_app::ai_connect {

// `text` (valid UTF-8) without the Unicode white space at either end.
std::string_view trim_white_space(std::string_view text);

}  // namespace sound_app::ai_connect
