/*
 * Answers the About command with a logged warning and opens nothing.
 */
#include "app/missing_windows.h"

#include "base/log.h"

namespace sound_app::app {

void open_about_dialog(ui::App&) { ORV_LOG_WARN("sound_app::app", "The About dialog is not part of this build yet"); }

}  // namespace sound_app::app
