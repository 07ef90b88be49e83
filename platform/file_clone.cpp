#include "platform/file_clone.h"

#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

namespace platform {

bool clone_file_contents([[maybe_unused]] int source, [[maybe_unused]] int destination) {
#ifdef __linux__
  return ::ioctl(destination, FICLONE, source) == 0;
#else
  // macOS clones only by path into a name that does not exist yet (clonefile),
  // which does not fit a copy into an already created temporary file.
  return false;
#endif
}

}  // namespace platform
