/*
 * Replaces a file by writing a temporary neighbour and renaming it over the target. The order
 * matters: write, flush, close, rename, then flush the folder; each failure before the rename
 * returns early with the target untouched.
 */
#include "base/state_file.h"

#include <fcntl.h>

#include <cstdio>

#include "base/atomic_file.h"
#include "base/file.h"
#include "base/private_folder.h"
#include "platform/full_sync.h"

namespace base {

std::expected<void, IoError> write_state_file(const std::filesystem::path& path, std::string_view text) {
  const std::filesystem::path folder = path.parent_path();
  if (folder.empty() || !path.has_filename()) {
    return std::unexpected(IoError::custom(IoErrorKind::NotFound, "no parent directory"));
  }
  if (const std::error_code error = make_private_folders(folder)) {
    return std::unexpected(IoError::from_errno(error.value()));
  }
  std::filesystem::path temporary = path;
  // prefs.json becomes prefs.json.tmp, in the same folder, so the rename stays within one
  // directory.
  temporary.replace_extension("json.tmp");

  // O_NOFOLLOW makes a symbolic link under this name an error instead of truncating what it points
  // to.
  File file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!file.is_open()) {
    return std::unexpected(IoError::last_os_error());
  }
  if (auto written = file.write_all(text); !written) {
    return std::unexpected(std::move(written.error()));
  }
  // Renaming before the data is on disk could leave an empty or partial file after a power loss.
  if (const int error = platform::full_sync(file.fd()); error != 0) {
    return std::unexpected(IoError::from_errno(error));
  }
  if (auto closed = file.close(); !closed) {
    return std::unexpected(std::move(closed.error()));
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    return std::unexpected(IoError::last_os_error());
  }
  sync_path(folder);
  return {};
}

}  // namespace base
