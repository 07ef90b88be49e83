#pragma once

// A hook of test builds only (ORV_TEST_HOOKS): with ORV_ELEMENT_MAP naming a file, the file is
// replaced (written beside it, then renamed) whenever what shows changes: after a window draws a
// frame, or a native menu or one of Qt's dialogs opens, closes or changes. It holds JSON:
//   {"windows": [{"title", "x_window", "frames", "painted",
//                 "elements": [{"path", "x", "y", "w", "h", "text"}]}],
//    "menu_bar": [{"text", "x", "y", "w", "h"}], "menus": [{"x_window", "items": [...]}],
//    "dialogs": [{"title", "x_window", "buttons": [...], "fields": [...], "labels": [...]}]}
// in screen coordinates ("painted" is the frame last painted on the screen, "frames" the last one
// drawn), so that a driver outside the program can find what to click and when it shows.

#include "ui/app.h"

namespace sound_app::app {

#ifdef ORV_TEST_HOOKS
void install_element_map_hook(ui::App& app);
#else
inline void install_element_map_hook(ui::App&) {}
#endif

}  // namespace sound_app::app
