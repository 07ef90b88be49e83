#pragma once

// The change handlers of the settings window's controls. Each changes one field through the one
// update path (`Preferences::update`), starting from the default record or settings when none
// are installed, and keeps no copy of the preferences.

#include <cstddef>
#include <cstdint>

#include "prefs/preferences.h"

namespace ui {
class App;
class ViewContext;
}  // namespace ui

namespace shell::settings_view {

// A switch row's setter: stores the switch's state, 0 off or 1 on, in one field of the record.
using Setter = void (*)(prefs::Preferences&, std::uint8_t);

// Runs `setter` with the switch's new state on a copy of the preferences (the default record
// when none are installed) and hands the copy to `Preferences::update`, which installs it,
// applies what changed and saves preferences.json.
void apply_setting(Setter setter, bool on, ui::App& app);

// The shell-level field setters of the shell's own controls.
using ShellSwitchSetter = void (*)(prefs::ShellSettings&, bool);
using ShellChoiceSetter = void (*)(prefs::ShellSettings&, std::uint64_t);

void set_check_updates(prefs::ShellSettings& settings, bool on);
void set_show_guides(prefs::ShellSettings& settings, bool on);
void set_reduce_motion(prefs::ShellSettings& settings, bool on);
// 255 follows the system.
void set_language(prefs::ShellSettings& settings, std::uint64_t language);
void set_on_launch(prefs::ShellSettings& settings, std::uint64_t on_launch);
void set_recent_limit(prefs::ShellSettings& settings, std::uint64_t limit);

void apply_shell_setting(ShellSwitchSetter setter, bool on, ui::App& app);
// A dropdown item's choice.
void apply_shell_choice(ShellChoiceSetter setter, std::uint64_t value, ui::App& app);
// 0 system, 1 light, 2 dark.
void choose_appearance(std::uint8_t index, ui::App& app);
// Segment 1 is Advanced, every other Simple.
void set_mode_segment(std::size_t index, ui::App& app);
// Offers the welcome and the tour again: `welcomed` false, nothing else.
void replay_welcome(ui::App& app);
// Empties the current editor's recent documents through the app host; nothing without one.
void clear_recent_list(ui::App& app);
// Makes the logs folder (0700) and opens it in the file manager; nothing without one.
void open_logs_folder(ui::App& app);
// Asks the window for an update check (`shell::CheckForUpdates`).
void check_now(ui::ViewContext& cx);
// Closes the window the context draws, after the current update.
void close_window(ui::ViewContext& cx);

}  // namespace shell::settings_view
