#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace base {

// Creates `folder` and any missing parents, each new one readable by its owner
// only (0700). An existing folder is left as it is.
std::error_code make_private_folders(const std::filesystem::path& folder);

// Writes `bytes` into `path` as one write, creating the file owner-only (0600)
// or truncating it and narrowing its permissions to 0600.
std::error_code write_private_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace base
