#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <string>

#include "base/file.h"
#include "base/io_error.h"

namespace base {

struct TemporaryFile {
  File file;
  std::filesystem::path path;
};

// Gives a candidate name for a temporary file.
using TemporaryNameSource = std::function<std::string()>;

// "." followed by six random letters and digits and ".tmp".
std::string random_temporary_name();

// Creates a new file in `folder` exclusively, with mode 0666 before the umask,
// under the first name from `names` that does not exist yet. After 65536 taken
// names it fails with "too many temporary files exist".
[[nodiscard]] std::expected<TemporaryFile, IoError> create_temporary_file(
    const std::filesystem::path& folder, const TemporaryNameSource& names = random_temporary_name);

}  // namespace base
