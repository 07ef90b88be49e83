#include "app/missing_windows.h"

#include "base/log.h"

namespace sound_app::app {
namespace {

void not_in_this_build(std::string_view what) {
  ORV_LOG_WARN("sound_app::app", "{} is not part of this build yet", what);
}

}  // namespace

void open_settings_window(ui::App&) { not_in_this_build("The settings window"); }
void show_settings(ui::App& app, std::uint8_t) { open_settings_window(app); }
void open_about_dialog(ui::App&) { not_in_this_build("The About dialog"); }

}  // namespace sound_app::app
