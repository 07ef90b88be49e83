#pragma once

// The shadows of the library's floating cards (the notice, the guided tour's card): a soft drop
// shadow and a one-pixel outline, per appearance.

#include <vector>

#include "ui/style.h"

namespace ui {

std::vector<BoxShadow> floating_card_shadows(bool dark);

}  // namespace ui
