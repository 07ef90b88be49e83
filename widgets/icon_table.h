#pragma once

// The icon set compiled into the library: the SVG text of each icon, in the order of the sorted
// names of the generated `icons::kNames`.

#include <array>
#include <string_view>

#include "widgets/icon_names.h"

namespace ui::icons {

extern const std::array<std::string_view, kNames.size()> kFiles;

}  // namespace ui::icons
