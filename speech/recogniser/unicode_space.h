#pragma once

#include <string_view>

namespace ml::speech {

// `text` (valid UTF-8) without the Unicode white space at both ends.
std::string_view trim_unicode_space(std::string_view text);

}  // namespace ml::speech
