#pragma once

// Checks on addresses that leave the program or come into it: links opened in the system's
// browser or mail program, and file paths dropped on a window.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

struct LinkError {
  std::string message;
};

// Only https addresses with a host and mailto addresses; else "refused to open {url}".
[[nodiscard]] std::expected<std::string, LinkError> checked_link(std::string_view url);

// The local path of a dropped "file:" URL with an empty or "localhost" host, percent-decoded;
// nothing for other schemes or hosts, relative paths and paths holding a NUL.
std::optional<std::string> dropped_file_path(std::string_view url);

}  // namespace ui
