#pragma once

// The small state files read once at start-up, on the loader thread.

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "prefs/preferences.h"
#include "prefs/window_state.h"

namespace shell::prefs {

inline constexpr std::size_t kRecentFilesKept = 20;

struct StartupState {
  // Most recent first, each once, at most 20.
  std::vector<std::filesystem::path> recent;
  std::optional<WindowState> window;
  Preferences preferences;
  // preferences.json exists but could not be read: the first save sets it aside.
  bool preferences_unread = false;
};

// The paths of a recent.json text, in the file's order, each once (at its first
// place), the first 20; empty for a text that does not read. A path that holds
// a NUL is dropped.
std::vector<std::filesystem::path> parse_recent_files(std::string_view text);

// Reads recent.json, window.json and preferences.json of `data_folder`, each on
// its own: a missing, large (over 1 MiB), unreadable or damaged file gives its
// empty or default value. Never writes, never logs.
StartupState load_app_state_files(const std::optional<std::filesystem::path>& data_folder);

}  // namespace shell::prefs
