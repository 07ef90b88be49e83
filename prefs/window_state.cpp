/*
 * Turns window.json into a checked placement or nothing. read_window_state fetches the bytes under
 * a size limit and passes them to parse_window_state, which decodes five required fields and then
 * applies is_valid. Every failure ends in the same nullopt, so a caller cannot tell a missing file
 * from a damaged one.
 */
#include "prefs/window_state.h"

#include <cmath>
#include <string>

#include "base/json/json.h"
#include "base/read_file_limited.h"

namespace shell::prefs {

namespace {

namespace json = base::json;

constexpr std::uint64_t kWindowFileLimit = 1024 * 1024;

bool is_valid(const WindowState& state) {
  // Width and height are bounded below as well, but for x and y this is the only check.
  const bool finite = std::isfinite(state.x) && std::isfinite(state.y) &&
                      std::isfinite(state.width) && std::isfinite(state.height);
  return finite && state.width >= 600 && state.width <= 20000 && state.height >= 440 &&
         state.height <= 20000;
}

}  // namespace

std::optional<WindowState> parse_window_state(std::string_view text) {
  const json::Result<json::Value> parsed = json::parse(text);
  if (!parsed) {
    return std::nullopt;
  }
  WindowState state;
  const json::Result<void> read = json::RecordReader("WindowState")
                                      .required("x", json::into(state.x))
                                      .required("y", json::into(state.y))
                                      .required("width", json::into(state.width))
                                      .required("height", json::into(state.height))
                                      .required("maximized", json::into(state.maximized))
                                      .read(*parsed);
  if (!read || !is_valid(state)) {
    return std::nullopt;
  }
  return state;
}

std::optional<WindowState> read_window_state(const std::optional<std::filesystem::path>& data_folder) {
  if (!data_folder) {
    return std::nullopt;
  }
  const auto bytes = base::read_file_limited(*data_folder / "window.json", kWindowFileLimit);
  if (!bytes) {
    return std::nullopt;
  }
  // The view borrows from `bytes`, which lives until the return; the result holds only numbers and
  // a bool, so nothing refers to the buffer afterwards.
  return parse_window_state(
      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

}  // namespace shell::prefs
