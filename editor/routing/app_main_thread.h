#pragma once

// The application's main thread for work handed on by threads that may outlive any one editor
// (a job's wake hook keeps it by reference): one object for the process, which posts to the app
// that is running and drops the work while none is (`ui::post_to_main_thread`).

#include "speech/jobs/main_thread.h"

namespace sound_app::editor {

doc::jobs::MainThread& app_main_thread();

}  // namespace sound_app::editor
