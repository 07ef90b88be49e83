#pragma once

// The About dialog is not part of this build: its command logs so.

#include "ui/app.h"

namespace sound_app::app {

void open_about_dialog(ui::App& app);

}  // namespace sound_app::app
