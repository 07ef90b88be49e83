/*
 * Takes the first source that gives a path, without checking that the folder exists.
 */
#include "platform/temp_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace platform {

std::filesystem::path temp_folder() {
  if (const char* tmpdir = std::getenv("TMPDIR"); tmpdir != nullptr && *tmpdir != '\0') {
    return tmpdir;
  }
#ifdef __APPLE__
  char buffer[1024];
  const size_t length = ::confstr(_CS_DARWIN_USER_TEMP_DIR, buffer, sizeof buffer);
  // confstr counts the closing NUL: 0 is a failure, 1 an empty value and more than 1024 a
  // truncated one.
  if (length > 1 && length <= sizeof buffer) {
    return std::string(buffer, length - 1);
  }
#endif
  return "/tmp";
}

}  // namespace platform
