#pragma once

namespace platform {

// Forces an open file or folder to stable storage: F_FULLFSYNC on macOS (falling
// back to fsync on volumes that do not support it, such as FAT or network
// shares), fsync elsewhere; repeated while interrupted. Returns 0 or the errno.
int full_sync(int fd);

// The two system calls behind full_sync, replaceable so that both platform paths
// can be exercised anywhere. Each returns 0 or -1 with errno set, like the calls.
struct SyncCalls {
  int (*full)(int fd);  // null where the platform has no stronger sync than fsync
  int (*plain)(int fd);
};

int full_sync_with(int fd, const SyncCalls& calls);

}  // namespace platform
