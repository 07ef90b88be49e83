#pragma once

// The brand logo's gallery sheet: the logo at 16, 20, 21, 32, 40, 56, 64 and 128 px at scales 1
// and 2, and at 1040 px. The logo has no text, so its pages are one language in each appearance.

#include <vector>

#include "widgets/tests/gallery/gallery_sheet.h"

namespace ui::gallery {

// One sheet, "logo".
std::vector<Sheet> logo_sheets();

// "logo-en-light" and "logo-en-dark", drawn with `draw_page(page, logo_sheets(), folder)`.
std::vector<Page> logo_pages();

}  // namespace ui::gallery
