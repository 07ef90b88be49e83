#pragma once

// The shell's requests to the editor of the main window: run inside an update of that window
// and of its editor, looked up when they run, so a window or editor gone by then runs nothing.

#include "shell/app_host.h"
#include "ui/app.h"

namespace sound_app::app {

// Runs `step` on the current editor inside the main window; false, running nothing, when either
// is gone.
bool run_in_main_window(ui::App& app, const shell::EditorStep& step);

// Runs `step` as `run_in_main_window` does once the current update has ended.
void defer_to_main_window(ui::App& app, shell::EditorStep step);

}  // namespace sound_app::app
