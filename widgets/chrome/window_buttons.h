#pragma once

// The window buttons of a window that draws its own title bar, where the system draws none (a
// frameless window on Linux): close, minimise and zoom as three round buttons in the room the
// title bar leaves at its left. macOS draws its own, and full screen hides them.

#include "ui/element.h"
#include "ui/geometry.h"
#include "ui/view_context.h"

namespace ui::chrome {

inline constexpr Point kWindowButtonsOrigin{18, 17};
inline constexpr float kWindowButtonSize = 12;
inline constexpr float kWindowButtonSpacing = 8;

// Whether the title bar of `window` draws the buttons itself.
bool draws_window_buttons(const Window& window);

// The three buttons, placed absolutely in the band from `kWindowButtonsOrigin`.
AnyElement window_buttons(ViewContext& cx);

}  // namespace ui::chrome
