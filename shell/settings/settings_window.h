#pragma once

// The one settings window: opened or brought forward, and found again through an app-wide record.

#include "shell/settings/settings.h"
#include "shell/settings/settings_page.h"
#include "ui/app.h"
#include "ui/window.h"

namespace shell::settings {

// Set each time a settings window opens; its handles lead nowhere once the user closed it.
struct SettingsWindow {
  ui::WindowHandle window;
  ui::WeakEntity<Settings> view;
};

// 760 × 540 centred, at least 480 × 400, titled "Settings", drawing its own title bar.
ui::WindowOptions settings_window_options();

// Brings the settings window forward (keeping its page, size and place), or opens a new one at
// General. A window the platform cannot make is dropped without a word.
void open_settings_window(ui::App& app);
// Opens or brings forward the window, then shows `page` in it; dropped when the view is gone.
void show_settings(SettingsPage page, ui::App& app);
// The editor's AI Connect chip.
void open_settings_at_ai_connect(ui::App& app);

}  // namespace shell::settings
