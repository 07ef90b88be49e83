#pragma once

// A window whose appearance changes re-decides light or dark: while the appearance setting
// follows the system, the theme (and with it every window and the menu bar) turns with the
// system's scheme as the window reports it.

#include "ui/app.h"

namespace sound_app::app {

// For as long as `window` is open.
void follow_window_appearance(ui::App& app, ui::WindowHandle window);

// Once the current update has ended, has the window read the system's appearance again and tell
// its appearance observers; nothing when the window has gone by then.
void reread_appearance_later(ui::App& app, ui::WindowHandle window);

}  // namespace sound_app::app
