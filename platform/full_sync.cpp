/*
 * Flushes a descriptor with the strongest call in a SyncCalls table, falling back to the plain
 * one, and turns the -1 and errno convention into a returned error number.
 */
#include "platform/full_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

namespace {

int repeat_while_interrupted(int (*call)(int), int fd) {
  while (call(fd) != 0) {
    if (errno != EINTR) {
      return errno;
    }
  }
  return 0;
}

#ifdef __APPLE__
int fcntl_full_fsync(int fd) { return ::fcntl(fd, F_FULLFSYNC); }
constexpr SyncCalls kSystemCalls{&fcntl_full_fsync, &::fsync};
#else
constexpr SyncCalls kSystemCalls{nullptr, &::fsync};
#endif

}  // namespace

int full_sync_with(int fd, const SyncCalls& calls) {
  if (calls.full != nullptr) {
    const int error = repeat_while_interrupted(calls.full, fd);
    // Only ENOTSUP leads to the plain call. Success (0) and real failures such as EIO return here,
    // so a failed full flush is not hidden by a weaker one that succeeds.
    if (error != ENOTSUP) {
      return error;
    }
  }
  return repeat_while_interrupted(calls.plain, fd);
}

int full_sync(int fd) { return full_sync_with(fd, kSystemCalls); }

int sync_file_system(int fd) {
#ifdef __linux__
  return ::syncfs(fd) == 0 ? 0 : errno;
#else
  (void)fd;
  return ENOSYS;
#endif
}

}  // namespace platform
