#pragma once

// Shaping single lines of text with the platform's font machinery.

#include <string_view>

#include "ui/style.h"

namespace ui {

// Width in px of `text` shaped as one unwrapped line in `style`'s font (family, size, weight,
// slant).
float measure_line(std::string_view text, const TextStyle& style);

}  // namespace ui
