#pragma once

// The window placement kept in window.json: read, checked and carried along at
// start-up; nothing writes it.

#include <filesystem>
#include <optional>
#include <string_view>

namespace shell::prefs {

struct WindowState {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  bool maximized = false;
  bool operator==(const WindowState&) const = default;
};

// One WindowState as an object with exactly the five keys (others skipped) or
// an array of the five values, only white space after it; kept when the four
// numbers are finite, 600 <= width <= 20000 and 440 <= height <= 20000.
// Anything else gives no placement.
std::optional<WindowState> parse_window_state(std::string_view text);

// `data_folder`/window.json read whole and parsed; nothing without a folder or
// when the file cannot be read.
std::optional<WindowState> read_window_state(const std::optional<std::filesystem::path>& data_folder);

}  // namespace shell::prefs
