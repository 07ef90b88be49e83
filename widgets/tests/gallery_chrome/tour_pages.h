#pragma once

// The guided tour's gallery sheet: the coach card at the first, a middle and the last step, on
// each side of its target.

#include <vector>

#include "widgets/tests/gallery/gallery_sheet.h"

namespace ui::gallery {

std::vector<Sheet> tour_sheets();

}  // namespace ui::gallery
