#pragma once

// The root of a window's content in the component kit: Tab and Shift+Tab move focus along the
// tab stops. The bindings have no context, so any context's own "tab" wins over them.

#include "ui/element.h"
#include "ui/keymap/keymap.h"

#include <vector>

namespace ui::kit {

std::vector<KeyBinding> root_key_bindings();

// A full-size column that moves focus on `root::Tab` and `root::TabPrev`.
Div root();

}  // namespace ui::kit
