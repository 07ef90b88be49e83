/*
 * Claims a folder through a non-blocking exclusive flock on its lock file; the lock belongs to the
 * open descriptor, which the returned value carries.
 */
#include "document/journal/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>

namespace sound_app::document {

std::optional<InstanceLock> InstanceLock::take(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / kFileName;
  base::File file(::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (!file.is_open() || ::flock(file.fd(), LOCK_EX | LOCK_NB) != 0) {
    return std::nullopt;
  }
  return InstanceLock(std::move(file));
}

}  // namespace sound_app::document
