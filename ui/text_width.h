#pragma once

// The width a one-line box needs for a text, for components that size themselves by their texts
// before layout (a menu by its widest row, a tooltip by its longest line).

#include <string_view>

#include "ui/style.h"

namespace ui {

// ceil(the shaped width of `text` as one unwrapped line in `style`'s font) + 1 px. The shaped
// widths are kept: views size boxes by the same few texts on every frame.
float text_box_width(std::string_view text, const TextStyle& style);

}  // namespace ui
