#pragma once

#include <expected>
#include <filesystem>

#include "base/io_error.h"

namespace base {

// Renames `file` to the first of `file`.bak, .bak.2, .bak.3 … that does not
// exist, replacing nothing, and returns the new path. Through a hard link where
// the file system has them, else through a rename that refuses to replace.
[[nodiscard]] std::expected<std::filesystem::path, IoError> set_aside(const std::filesystem::path& file);

}  // namespace base
