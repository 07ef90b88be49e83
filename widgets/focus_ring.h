#pragma once

// The one focus ring of the focusable widgets: a 2 px gap in the background colour, then the
// ring to 4 px, both without offset or blur.

#include <vector>

#include "ui/style.h"
#include "widgets/palette.h"

namespace ui {

// How far the ring reaches past the widget.
inline constexpr float kFocusRingWidth = 4;

inline std::vector<BoxShadow> focus_ring(const UiPalette& palette) {
  return {{palette.background, {0, 0}, 0, 2}, {palette.focus_ring, {0, 0}, 0, kFocusRingWidth}};
}

}  // namespace ui
