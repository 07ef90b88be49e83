#pragma once

// The setters the application hands to its switch rows in the settings window: each stores
// the switch's byte (0 off, 1 on) in one field, saved under the key of the same name.

#include <cstdint>

#include "prefs/preferences.h"

namespace sound_app::app {

void set_advanced(shell::prefs::Preferences& preferences, std::uint8_t on);
void set_monitor(shell::prefs::Preferences& preferences, std::uint8_t on);
void set_snap(shell::prefs::Preferences& preferences, std::uint8_t on);
void set_ripple(shell::prefs::Preferences& preferences, std::uint8_t on);
void set_backup_on_save(shell::prefs::Preferences& preferences, std::uint8_t on);

}  // namespace sound_app::app
