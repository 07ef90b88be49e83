#pragma once

// A measure of valid UTF-8 text.

#include <string_view>

namespace sound_app::dsp {

// Whether `text` holds only Unicode white space (or nothing).
bool is_blank(std::string_view text);

}  // namespace sound_app::dsp
