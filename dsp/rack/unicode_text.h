#pragma once

// Small measures of valid UTF-8 text.

#include <cstddef>
#include <string_view>

namespace sound_app::dsp {

// The length in bytes of the first `count` Unicode scalar values of `text`.
std::size_t prefix_of_scalars(std::string_view text, std::size_t count);

// Whether `text` holds only Unicode white space (or nothing).
bool is_blank(std::string_view text);

}  // namespace sound_app::dsp
