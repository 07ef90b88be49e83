/*
 * Leaves the existence check to the kernel's rename call, because a separate check beforehand
 * would let another process create the target in between.
 */
#include "platform/rename_no_replace.h"

#include <cerrno>
#include <cstdio>

#ifdef __APPLE__
#include <stdio.h>
#else
#include <fcntl.h>
#endif

namespace platform {

int rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef __APPLE__
  const int result = ::renamex_np(from.c_str(), to.c_str(), RENAME_EXCL);
#else
  const int result = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
#endif
  return result == 0 ? 0 : errno;
}

}  // namespace platform
