/*
 * Replaces a settings file by renaming a finished temporary file over it, so that a reader sees a
 * whole text, old or new. update_settings_file reads and edits the text, checks the folder, and
 * only then has a Replacement write the backup and after it the new file. Both go through
 * write_and_rename, each under a temporary name in the target's own folder. The backup comes
 * first, so a backup that fails stops the replacement.
 */
#include "ai_connect/assistant_setup_update.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "base/atomic_file.h"
#include "base/file.h"
#include "base/temporary_file_guard.h"
#include "base/utf8_lossy.h"
#include "platform/full_sync.h"

namespace sound_app::ai_connect {

namespace {

// The path and options of one replacement, with the steps that use them. The options are held by
// reference, so the object must not outlive them. Errors passed through io_error name the settings
// file, even when the step that failed worked on the backup or a temporary file.
class Replacement {
 public:
  Replacement(std::filesystem::path settings, const UpdateOptions& options)
      : settings_(std::move(settings)), options_(options) {}

  std::unexpected<SetupError> io_error(const base::IoError& error) const {
    return std::unexpected(SetupError{SetupError::Io{settings_, error}});
  }
  std::unexpected<SetupError> last_io_error() const { return io_error(base::IoError::last_os_error()); }

  // Which file write_and_rename makes.
  enum class Steps { Settings, Backup };

  // The injected failure of a step, if any. The backup's copy fails, when asked, once its text
  // is written: the point where an older backup must still be whole.
  std::optional<base::IoError> fault(UpdateStep step, Steps steps = Steps::Settings) const {
    // A backup can be made to fail at one point only, its Sync step, and the hook is asked about
    // it as Backup. A hook that fails Write or Rename therefore leaves the backup alone and hits
    // the settings file.
    if (steps == Steps::Backup) {
      if (step != UpdateStep::Sync) {
        return std::nullopt;
      }
      step = UpdateStep::Backup;
    }
    if (options_.fault) {
      if (const std::optional<int> code = options_.fault(step)) {
        return base::IoError::from_errno(*code);
      }
    }
    return std::nullopt;
  }

  std::expected<void, base::IoError> sync(const base::File& file) const {
    if (!options_.sync) {
      return {};
    }
    // full_sync returns an error number, with 0 for success, so errno is not consulted here.
    if (const int error = platform::full_sync(file.fd()); error != 0) {
      return std::unexpected(base::IoError::from_errno(error));
    }
    return {};
  }

  // A new file at `path`, made exclusively with mode 0600 after whatever stood there is gone.
  std::expected<base::File, base::IoError> create_exclusively(const std::filesystem::path& path) const {
    ::unlink(path.c_str());
    // O_EXCL makes the open fail if something appears at the path after the unlink, and a link
    // there is not followed. Mode 0600 keeps the text private to the user until write_and_rename
    // sets the final mode.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      return std::unexpected(base::IoError::last_os_error());
    }
    return base::File(fd);
  }

  // Writes `text` with `mode` (when given) to `temporary`, forces it to storage and renames
  // it over `target`.
  std::expected<void, base::IoError> write_and_rename(base::File& file, base::TemporaryFileGuard& temporary,
                                                      std::optional<mode_t> mode, std::string_view text,
                                                      const std::filesystem::path& target,
                                                      Steps steps = Steps::Settings) const {
    if (auto failed = fault(UpdateStep::CopyMode, steps)) {
      return std::unexpected(*failed);
    }
    // fchmod sets the mode exactly, whereas the umask would narrow one given to open. The
    // descriptor is already open for writing, so even a read-only mode such as 0400 does not block
    // the write below.
    if (mode && ::fchmod(file.fd(), *mode) != 0) {
      return std::unexpected(base::IoError::last_os_error());
    }
    if (auto failed = fault(UpdateStep::Write, steps)) {
      return std::unexpected(*failed);
    }
    if (auto written = file.write_all(text); !written) {
      return written;
    }
    if (auto failed = fault(UpdateStep::Sync, steps)) {
      return std::unexpected(*failed);
    }
    // The text must reach storage before the rename; otherwise a crash could leave the target's
    // name on an empty or partial file.
    if (auto synced = sync(file); !synced) {
      return synced;
    }
    if (auto failed = fault(UpdateStep::Rename, steps)) {
      return std::unexpected(*failed);
    }
    if (::rename(temporary.path().c_str(), target.c_str()) != 0) {
      return std::unexpected(base::IoError::last_os_error());
    }
    // After the rename the temporary name no longer exists, so the guard has nothing left to clean
    // up.
    temporary.keep();
    return file.close();
  }

  // Copies the settings file to `backup` through a temporary name beside it, so that an older
  // backup stays whole until the new one is complete.
  std::expected<void, base::IoError> back_up(std::string_view text, mode_t mode,
                                             const std::filesystem::path& backup) const {
    // The backup config.toml.zorvik-sound.bak is first written as
    // .config.toml.zorvik-sound.bak.tmp. Staying in the same folder keeps the rename within one
    // file system, where it replaces the old backup in one step.
    base::TemporaryFileGuard temporary(backup.parent_path() / fmt::format(".{}.tmp", base::utf8_lossy(backup.filename().native())));
    std::expected<base::File, base::IoError> file = create_exclusively(temporary.path());
    if (!file) {
      return std::unexpected(file.error());
    }
    return write_and_rename(*file, temporary, mode, text, backup, Steps::Backup);
  }

  const std::filesystem::path& settings() const { return settings_; }

 private:
  std::filesystem::path settings_;
  const UpdateOptions& options_;
};

}  // namespace

// Resolving fails for a path that does not exist, which is the ordinary case of a settings file
// not yet made.
std::filesystem::path canonical_or_given(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path canonical = std::filesystem::canonical(path, error);
  return error ? path : canonical;
}

std::expected<std::optional<SettingsWritten>, SetupError> update_settings_file(const std::filesystem::path& given,
                                                                               std::string_view server_name,
                                                                               const SettingsEdit& edit,
                                                                               const UpdateOptions& options) {
  const std::filesystem::path path = canonical_or_given(given);
  auto old_text = read_assistant_config(path);
  if (!old_text) {
    return std::unexpected(old_text.error());
  }
  // The edit runs before anything is created, so a text it refuses or leaves unchanged causes no
  // folder, backup or temporary file.
  auto new_text = edit(*old_text ? std::optional<std::string_view>(**old_text) : std::nullopt);
  if (!new_text) {
    return std::unexpected(SetupError{SetupError::Message{path, new_text.error()}});
  }
  if (!*new_text) {
    return std::nullopt;
  }

  const std::filesystem::path folder = path.parent_path();
  if (folder.empty()) {
    return std::unexpected(SetupError{SetupError::Message{path, "no folder"}});
  }
  struct stat folder_status {};
  // A folder that does not exist yet makes stat fail and passes this check; it is created below.
  if (::stat(folder.c_str(), &folder_status) == 0 && folder_status.st_uid != ::geteuid()) {
    return std::unexpected(SetupError{SetupError::Message{path, "the folder belongs to another user"}});
  }
  Replacement replacement(path, options);
  std::error_code created;
  std::filesystem::create_directories(folder, created);
  if (created) {
    return replacement.io_error(base::IoError::from_errno(created.value()));
  }
  const std::string name = base::utf8_lossy(path.filename().native());

  std::optional<mode_t> mode;
  struct stat file_status {};
  if (::stat(path.c_str(), &file_status) == 0) {
    // The mask drops the file type and keeps the permission bits: 0100644 becomes 0644. A file
    // that is new has no mode to copy and keeps the 0600 it is created with.
    mode = file_status.st_mode & 07777;
  }
  std::optional<std::filesystem::path> backup;
  // The backup is written from the text already read, so it holds exactly what the edit was given.
  // Its name is fixed for each server, so a later change replaces the earlier backup.
  if (*old_text) {
    backup = folder / fmt::format("{}.{}.bak", name, server_name);
    if (auto copied = replacement.back_up(**old_text, mode.value_or(0600), *backup); !copied) {
      return replacement.io_error(copied.error());
    }
  }

  base::TemporaryFileGuard temporary(folder / fmt::format(".{}.{}.tmp", name, server_name));
  if (auto failed = replacement.fault(UpdateStep::CreateTemporary)) {
    return replacement.io_error(*failed);
  }
  std::expected<base::File, base::IoError> file = replacement.create_exclusively(temporary.path());
  if (!file) {
    return replacement.io_error(file.error());
  }
  if (auto replaced = replacement.write_and_rename(*file, temporary, mode, **new_text, path); !replaced) {
    return replacement.io_error(replaced.error());
  }
  // The rename is recorded in the folder, so the folder is synced as well for the new name to
  // survive a power loss.
  if (options.sync) {
    base::sync_path(folder);
  }
  // This is the resolved path, which differs from the given one when that was a link.
  return SettingsWritten{path, backup};
}

}  // namespace sound_app::ai_connect
