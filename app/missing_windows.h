#pragma once

// The settings window and the About dialog are not part of this build: their commands log so.

#include <cstdint>

#include "ui/app.h"

namespace sound_app::app {

void open_settings_window(ui::App& app);
// Opens the settings window on one of its pages (3: AI Connect).
void show_settings(ui::App& app, std::uint8_t request);
void open_about_dialog(ui::App& app);

}  // namespace sound_app::app
