/*
 * Turns a switch's byte into a bool field of the preferences passed in: zero clears it and any
 * other value sets it, so 2 counts as on just like 1.
 */
#include "app/preference_setters.h"

namespace sound_app::app {

void set_advanced(shell::prefs::Preferences& preferences, std::uint8_t on) { preferences.advanced = on != 0; }
void set_monitor(shell::prefs::Preferences& preferences, std::uint8_t on) { preferences.monitor = on != 0; }
void set_snap(shell::prefs::Preferences& preferences, std::uint8_t on) { preferences.snap = on != 0; }
void set_ripple(shell::prefs::Preferences& preferences, std::uint8_t on) { preferences.ripple = on != 0; }
void set_backup_on_save(shell::prefs::Preferences& preferences, std::uint8_t on) {
  preferences.backup_on_save = on != 0;
}

}  // namespace sound_app::app
