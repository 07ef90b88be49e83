#pragma once

// The application's main thread for work handed on by threads that may outlive any one editor
// (a job's wake hook keeps it by reference): one object for the process, posting to the app it
// was last bound to, and dropping the work once that app has gone.

#include "speech/jobs/main_thread.h"
#include "ui/app.h"

namespace sound_app::editor {

doc::jobs::MainThread& app_main_thread(ui::App& app);

}  // namespace sound_app::editor
