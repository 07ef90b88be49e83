#pragma once

namespace platform {

// Forces an open file or folder to stable storage: F_FULLFSYNC on macOS (falling
// back to fsync on volumes that do not support it, such as FAT or network
// shares), fsync elsewhere; repeated while interrupted. Returns 0 or the errno.
int full_sync(int fd);

// Whether sync_file_system can flush a whole file system at once (syncfs on Linux); where it
// cannot, every file has to be synced by itself.
#ifdef __linux__
inline constexpr bool kSyncsWholeFileSystems = true;
#else
inline constexpr bool kSyncsWholeFileSystems = false;
#endif

// Forces every file of the file system that holds the open `fd` to stable storage, as one
// flush instead of one per file. Returns 0 or the errno; ENOSYS where the system has no such
// call (see kSyncsWholeFileSystems).
int sync_file_system(int fd);

// The two system calls behind full_sync, replaceable so that both platform paths
// can be exercised anywhere. Each returns 0 or -1 with errno set, like the calls.
struct SyncCalls {
  int (*full)(int fd);  // null where the platform has no stronger sync than fsync
  int (*plain)(int fd);
};

int full_sync_with(int fd, const SyncCalls& calls);

}  // namespace platform
