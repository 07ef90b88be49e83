#pragma once

// The change handler of the application's switch rows in the settings window.

#include <cstdint>

#include "prefs/preferences.h"

namespace ui {
class App;
}

namespace shell::settings_view {

// A switch row's setter: stores the switch's state, 0 off or 1 on, in one field of the record.
using Setter = void (*)(prefs::Preferences&, std::uint8_t);

// Runs `setter` with the switch's new state on a copy of the preferences (the default record
// when none are installed) and hands the copy to `Preferences::update`, which installs it,
// applies what changed and saves preferences.json.
void apply_setting(Setter setter, bool on, ui::App& app);

}  // namespace shell::settings_view
