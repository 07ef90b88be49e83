/*
 * Creates folders and writes files that only their owner can read. Both functions report failures
 * as an errno value in a std::error_code, and an empty code means success.
 */
#include "base/private_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace base {

std::error_code make_private_folders(const std::filesystem::path& folder) {
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) {
    return {};
  }
  const std::filesystem::path parent = folder.parent_path();
  // The recursion stops at a relative path's first part, whose parent is empty, and at the root,
  // which is its own parent.
  if (!parent.empty() && parent != folder) {
    if (const std::error_code parent_error = make_private_folders(parent)) {
      return parent_error;
    }
  }
  // EEXIST counts as success because another process may create the folder after the check above.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    return {errno, std::generic_category()};
  }
  return {};
}

std::error_code write_private_file(const std::filesystem::path& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    return {errno, std::generic_category()};
  }
  std::error_code result;
  // The mode given to open applies only to a file it creates; an existing one is narrowed here,
  // before any byte is written.
  if (::fchmod(fd, 0600) != 0) {
    result = {errno, std::generic_category()};
  }
  while (!bytes.empty() && !result) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    // A write of zero bytes makes no progress and would loop forever, so it ends as EIO.
    if (written <= 0) {
      result = {written < 0 ? errno : EIO, std::generic_category()};
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  ::close(fd);
  return result;
}

}  // namespace base
