#pragma once

// The small state files read once at start-up, on the loader thread.

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "prefs/preferences.h"
#include "prefs/recent_files.h"
#include "prefs/window_state.h"

namespace shell::prefs {

struct StartupState {
  RecentFiles recent;
  std::optional<WindowState> window;
  Preferences preferences;
  // preferences.json exists but could not be read: the first save sets it aside.
  bool preferences_unread = false;
};

// The recent list rebuilt from a recent.json text: the file's order, each document once (at its
// first place, canonical when its file exists), the first 20; empty for a text that does not
// read. A path that holds a NUL is dropped.
RecentFiles parse_recent_files(std::string_view text);

// Reads recent.json, window.json and preferences.json of `data_folder`, each on
// its own: a missing, large (over 1 MiB), unreadable or damaged file gives its
// empty or default value. Never writes, never logs.
StartupState load_app_state_files(const std::optional<std::filesystem::path>& data_folder);

}  // namespace shell::prefs
