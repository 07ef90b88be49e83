#pragma once

// Changing the preferences while the application runs, and the reduce-motion
// flag they take part in.

#include <functional>
#include <memory>

#include "prefs/preferences.h"

namespace ui {
class App;
}

namespace shell::prefs {

// A shell-level setter: edits a copy of the installed object's shell settings
// (stand-alone defaults when none is installed) and updates with it.
void update_shell_settings(ui::App& app, const std::function<void(ShellSettings&)>& edit);

// A setter of the application's fields: edits a copy of Preferences::current
// and updates with it; a default record stands in as the old object when the
// installed one is not an application record.
void update_preferences(ui::App& app, const std::function<void(Preferences&)>& edit);

// Recomputes the kit's reduce-motion flag: on when the preference asks for it,
// else as the desktop's accessibility setting says. Redraws only on a change.
void reduce_motion_enabled(ui::App& app);

// The read-and-change pair over the preferences global that the app host
// installs for the commands and menus: read is Preferences::current, update
// hands a changed copy to Preferences::update with the installed object as old.
struct PreferencesAccess {
  std::function<Preferences(ui::App&)> read;
  std::function<void(Preferences, ui::App&)> update;
};
void install_preferences_access(ui::App& app);

}  // namespace shell::prefs
