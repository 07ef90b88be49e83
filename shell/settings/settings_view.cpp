#include "shell/settings/settings_view.h"

#include "prefs/preferences_update.h"

namespace shell::settings_view {

void apply_setting(Setter setter, bool on, ui::App& app) {
  prefs::update_preferences(app, [&](prefs::Preferences& copy) { setter(copy, on ? 1 : 0); });
}

}  // namespace shell::settings_view
