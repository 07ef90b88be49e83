#pragma once

// A hook of test builds only (ORV_TEST_HOOKS): with ORV_FIRST_FRAME_PNG set, the main window's
// first drawn frame is saved there as a PNG, the time from the platform application's making to
// that frame is written to standard error, and the application ends.

#include "ui/app.h"

namespace sound_app::app {

#ifdef ORV_TEST_HOOKS
void install_first_frame_hook(ui::App& app);
#else
inline void install_first_frame_hook(ui::App&) {}
#endif

}  // namespace sound_app::app
