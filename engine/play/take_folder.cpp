/*
 * Works out where takes are written and finds an unused file name there. The folder functions only
 * build paths, except the private one, which also makes its directory or accepts the one a former
 * call made. The name search looks at the file system but creates nothing.
 */
#include "engine/play/take_folder.h"

#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "base/fill_placeholders.h"
#include "platform/temp_folder.h"
#include "texts/lookup.h"

namespace sound_app::editor::play {
namespace {

std::string local_stamp(const std::tm& local_time) {
  std::array<char, 64> text{};
  const std::size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%d %H.%M.%S", &local_time);
  return std::string(text.data(), length);
}

// A name whose status cannot be read counts as free.
bool taken(const std::filesystem::path& path) {
  // lstat does not follow links, so a symbolic link whose target is gone still counts as taken.
  struct stat status{};
  return ::lstat(path.c_str(), &status) == 0;
}

}  // namespace

std::filesystem::path user_recordings_folder(std::string_view app_name) {
  const char* home = std::getenv("HOME");
  const std::filesystem::path base =
      home && *home ? std::filesystem::path(home) / "Music" : platform::temp_folder();
  return base / ui::fill_placeholders(l10n::texts<l10n::EditorTexts>().app_recordings_folder,
                                        {{"app", app_name}});
}

std::optional<std::filesystem::path> recordings_folder_beside(const std::filesystem::path& path) {
  // A bare file name such as take.wav has no parent path.
  if (!path.has_parent_path()) return std::nullopt;
  return path.parent_path() / std::string(l10n::texts<l10n::EditorTexts>().recordings_folder);
}

std::expected<std::filesystem::path, base::IoError> private_recordings_folder() {
  const std::filesystem::path folder = platform::temp_folder() / fmt::format("sound-recordings-{}", ::getpid());
  if (::mkdir(folder.c_str(), 0700) == 0) return folder;
  if (errno != EEXIST) return std::unexpected(base::IoError::last_os_error());
  struct stat status{};
  // A link to a directory fails S_ISDIR because lstat describes the link itself. The mask 077
  // refuses group and other permission bits: 0700 passes, 0750 does not.
  const bool ours = ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
                    status.st_uid == ::geteuid() && (status.st_mode & 077) == 0;
  if (!ours) {
    return std::unexpected(base::IoError::custom(
        base::IoErrorKind::PermissionDenied, fmt::format("the recordings folder {} is not ours", folder.string())));
  }
  return folder;
}

std::filesystem::path free_take_path(const std::filesystem::path& folder, const std::tm& local_time) {
  const std::string_view word = l10n::texts<l10n::EditorTexts>().recording_label;
  const std::string stamp = local_stamp(local_time);
  std::filesystem::path path = folder / fmt::format("{} {}.wav", word, stamp);
  // The first name has no number, so the second take within one second ends in 2.
  for (unsigned counter = 2; taken(path); ++counter) {
    path = folder / fmt::format("{} {} {}.wav", word, stamp, counter);
  }
  return path;
}

}  // namespace sound_app::editor::play
