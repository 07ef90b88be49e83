/*
 * Builds the start-up value by sending recent.json and preferences.json through a size-capped read
 * and a JSON parse, falling back to defaults at whichever step fails. The recent list is also
 * replayed through RecentFiles::rebuilt, so a file edited by hand still comes out short and
 * without duplicates. Failures are not returned to the caller: only preferences_unread tells a
 * rejected preferences file from an absent one.
 */
#include "prefs/startup_state.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "base/json/json.h"
#include "base/read_file_limited.h"

namespace shell::prefs {

namespace {

namespace json = base::json;

constexpr std::uint64_t kStateFileLimit = 1024 * 1024;

// Missing, oversized and unreadable files all give nullopt, so a caller that must tell them apart
// has to look at the folder entry itself.
std::optional<std::string> read_state_file(const std::filesystem::path& file) {
  auto bytes = base::read_file_limited(file, kStateFileLimit);
  if (!bytes) {
    return std::nullopt;
  }
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace

RecentFiles parse_recent_files(std::string_view text) {
  auto value = json::parse(text);
  if (!value) {
    return {};
  }
  std::vector<std::string> paths;
  auto read = json::RecordReader("RecentFiles")
                  .required("paths", json::into(paths,
                                                [](const json::Value& field) {
                                                  return json::read_sequence(field, json::read_string);
                                                }))
                  .read(*value);
  if (!read) {
    return {};
  }
  std::vector<std::filesystem::path> stored;
  for (std::string& path : paths) {
    if (path.find('\0') == std::string::npos) stored.emplace_back(std::move(path));
  }
  return RecentFiles::rebuilt(stored);
}

StartupState load_app_state_files(const std::optional<std::filesystem::path>& data_folder) {
  StartupState state;
  if (!data_folder) {
    return state;
  }
  if (const std::optional<std::string> recent = read_state_file(*data_folder / "recent.json")) {
    state.recent = parse_recent_files(*recent);
  }
  state.window = read_window_state(data_folder);

  const std::filesystem::path preferences = *data_folder / "preferences.json";
  const std::optional<std::string> text = read_state_file(preferences);
  std::optional<Preferences> read;
  if (text) {
    if (auto parsed = Preferences::from_json(*text)) {
      read = *parsed;
    }
  }
  if (read) {
    state.preferences = *read;
    // The reader accepts larger limits, so a stored 50 becomes 20 here, while 0 stays 0.
    state.preferences.recent_limit = std::min<std::uint64_t>(state.preferences.recent_limit, kRecentFilesKept);
  } else {
    std::error_code error;
    // The link itself is examined, so a dangling link counts as present; so does an entry whose
    // status cannot be determined.
    state.preferences_unread =
        std::filesystem::symlink_status(preferences, error).type() != std::filesystem::file_type::not_found;
  }
  return state;
}

}  // namespace shell::prefs
