#pragma once

// The texts of a recent document's card: its title, the extension shown on its picture, its
// folder, and the date it was last changed, written in local time in the current language.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "shell/home/file_checks.h"

namespace shell::home::view {

// The last component, invalid UTF-8 replaced; empty without a file name.
std::string recent_title(const std::filesystem::path& path);
// What follows the name's last ".", upper-cased; none without a ".", for a name whose only "."
// leads it, and for "..".
std::optional<std::string> extension_label(const std::filesystem::path& path);
// The parent folder's last component; none without one.
std::optional<std::string> folder_label(const std::filesystem::path& path);

// "Today, 09:05", "Yesterday, 09:05", "3 Mar" or "3 Mar 2023" in the current language, seen at
// `now` (seconds since the epoch), both in the system's time zone; none when a time does not
// convert.
std::optional<std::string> modified_date_text(ModifiedAt modified, std::int64_t now);

// "{folder}, {date}", or whichever of the two there is.
std::string meta_line(const std::optional<std::string>& folder, const std::optional<std::string>& date);

}  // namespace shell::home::view
