#pragma once

#include <filesystem>

namespace platform {

// Renames `from` to `to` in one step unless `to` exists: renameat2 with
// RENAME_NOREPLACE on Linux, renamex_np with RENAME_EXCL on macOS. Returns 0 or
// the errno (EEXIST when `to` exists); an existing `to` is never replaced.
int rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace platform
