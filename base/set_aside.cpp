#include "base/set_aside.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>

#include "platform/rename_no_replace.h"

namespace base {

namespace {

// Moves `file` to `aside` unless that exists: 0, EEXIST, or another errno.
int move_without_replacing(const std::filesystem::path& file, const std::filesystem::path& aside) {
  // A hard link fails rather than replace an existing file.
  if (::link(file.c_str(), aside.c_str()) == 0) {
    return ::unlink(file.c_str()) == 0 ? 0 : errno;
  }
  const int link_error = errno;
  if (link_error == EEXIST || link_error == ENOENT || link_error == EACCES) {
    return link_error;
  }
  // File systems without hard links (FAT, some network shares) still rename.
  return platform::rename_no_replace(file, aside);
}

}  // namespace

std::expected<std::filesystem::path, IoError> set_aside(const std::filesystem::path& file) {
  for (unsigned attempt = 1;; ++attempt) {
    std::filesystem::path aside = file;
    aside += attempt == 1 ? std::string(".bak") : fmt::format(".bak.{}", attempt);
    const int result = move_without_replacing(file, aside);
    if (result == 0) {
      return aside;
    }
    if (result != EEXIST) {
      return std::unexpected(IoError::from_errno(result));
    }
  }
}

}  // namespace base
