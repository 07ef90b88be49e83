/*
 * Makes a private scratch folder whose name holds the tag and the process id. The order matters:
 * look at what is already at the path, clear it only if it is our own folder, then create it anew.
 */
#include "app/selftest_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <fmt/format.h>

#include "base/io_error.h"
#include "platform/temp_folder.h"

namespace sound_app::app {

namespace {

std::string system_error_text(const std::filesystem::path& path, int code) {
  return fmt::format("{}: {}", path.string(), base::IoError::from_errno(code).message());
}

}  // namespace

std::expected<std::filesystem::path, std::string> selftest_folder(std::string_view tag) {
  return selftest_folder(tag, platform::temp_folder());
}

std::expected<std::filesystem::path, std::string> selftest_folder(std::string_view tag,
                                                                  const std::filesystem::path& temp_root) {
  const std::filesystem::path folder =
      temp_root / fmt::format("sound-selftest-{}-{}", tag, ::getpid());
  struct stat info {};
  // lstat describes a link itself, not its target, so a link to one of our folders fails the
  // S_ISDIR test and is refused.
  if (::lstat(folder.c_str(), &info) == 0) {
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
      return std::unexpected(fmt::format("the temporary folder {} is not ours", folder.string()));
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::error_code ignored;
  std::filesystem::create_directories(temp_root, ignored);
  // mkdir fails when anything is still at the path, so the errors ignored above surface here and a
  // leftover that could not be removed is not reused.
  if (::mkdir(folder.c_str(), 0700) != 0) {
    return std::unexpected(system_error_text(folder, errno));
  }
  return folder;
}

}  // namespace sound_app::app
