#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "base/file.h"
#include "base/io_error.h"

namespace base {

struct TemporaryFile {
  File file;
  std::filesystem::path path;
  // A second descriptor of the same open file that holds its exclusive flock
  // while it lives, so that the lock outlasts closing `file` until the
  // temporary is renamed or removed: a temporary whose lock can be taken has
  // no live writer.
  File lock;
};

// Gives a candidate name for a temporary file.
using TemporaryNameSource = std::function<std::string()>;

// The temporary names of a target file: "." followed by the target's file
// name (its first 200 bytes), ".", six random letters and digits and ".tmp".
std::string random_temporary_name(std::string_view target_name);

// Whether `name` is one that random_temporary_name(target_name) gives.
bool is_temporary_name_of(std::string_view name, std::string_view target_name);

// Creates a new file in `folder` exclusively, with mode 0666 before the umask,
// under the first name from `names` that does not exist yet, and locks it.
// After 65536 taken names it fails with "too many temporary files exist".
[[nodiscard]] std::expected<TemporaryFile, IoError> create_temporary_file(const std::filesystem::path& folder,
                                                                        const TemporaryNameSource& names);

// Removes the temporary files of `target_name` in `folder` that writers
// killed mid-write left behind: those of its exact name pattern whose lock can
// be taken. Other files, and temporaries that a live writer holds, stay.
void remove_stale_temporaries(const std::filesystem::path& folder, std::string_view target_name);

}  // namespace base
