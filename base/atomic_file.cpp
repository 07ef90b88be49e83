/*
 * Replaces a file by writing a temporary one in the same folder and renaming it over the target,
 * so a reader finds either the old contents or the new. The order matters: write, sync, copy the
 * mode, back up the old file, close, rename, then sync the folder. An error before the rename
 * leaves the target as it was. Backups go through a temporary file and a rename of their own.
 */
#include "base/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "base/sibling_paths.h"
#include "base/temporary_file.h"
#include "base/temporary_file_guard.h"
#include "platform/file_clone.h"
#include "platform/full_sync.h"

namespace base {

namespace {

std::filesystem::path folder_of(const std::filesystem::path& path) {
  // A bare name such as "song.wav" has an empty parent, which cannot be opened as a folder, so the
  // current folder stands in.
  const std::filesystem::path parent = path.parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

TemporaryNameSource temporary_names_of(const std::filesystem::path& target) {
  return [name = target.filename().native()] { return random_temporary_name(name); };
}

std::expected<void, IoError> sync_file(const File& file) {
  if (const int error = platform::full_sync(file.fd()); error != 0) {
    return std::unexpected(IoError::from_errno(error));
  }
  return {};
}

std::expected<void, IoError> copy_contents(File& source, File& destination) {
  // Tries a clone first and copies through the buffer only when that reports false.
  if (platform::clone_file_contents(source.fd(), destination.fd())) {
    return {};
  }
  std::vector<std::uint8_t> buffer(256 * 1024);
  while (true) {
    const std::expected<std::size_t, IoError> count = source.read_some(buffer);
    if (!count) {
      return std::unexpected(count.error());
    }
    if (*count == 0) {
      return {};
    }
    if (auto written = destination.write_all(std::span(buffer).first(*count)); !written) {
      return written;
    }
  }
}

// Copies `target` to `backup` through a temporary file that is renamed over the
// backup only when it is complete, so an older backup is never left half
// overwritten.
std::expected<void, IoError> write_backup(const std::filesystem::path& target,
                                          const std::filesystem::path& backup, mode_t mode) {
  std::expected<File, IoError> source = File::open_for_reading(target);
  if (!source) {
    return std::unexpected(source.error());
  }
  std::expected<TemporaryFile, IoError> copy = create_temporary_file(folder_of(backup), temporary_names_of(backup));
  if (!copy) {
    return std::unexpected(copy.error());
  }
  TemporaryFileGuard cleanup(copy->path);
  if (auto copied = copy_contents(*source, copy->file); !copied) {
    return copied;
  }
  if (::fchmod(copy->file.fd(), mode) != 0) {
    return std::unexpected(IoError::last_os_error());
  }
  // Synced before the rename, so that after a crash the backup's name does not lead to contents
  // that never reached the disk.
  if (auto synced = sync_file(copy->file); !synced) {
    return synced;
  }
  if (auto closed = copy->file.close(); !closed) {
    return closed;
  }
  if (::rename(copy->path.c_str(), backup.c_str()) != 0) {
    return std::unexpected(IoError::last_os_error());
  }
  // The temporary name is gone after the rename, so the guard must let go of it.
  cleanup.keep();
  remove_stale_temporaries(folder_of(backup), backup.filename().native());
  return {};
}

}  // namespace

namespace detail {

std::expected<void, std::optional<IoError>> replace_file(
    const std::filesystem::path& requested_target, const std::function<bool(File&)>& write_step,
    bool backup) {
  std::filesystem::path target = requested_target;
  std::error_code status_error;
  // Renaming over a symbolic link would replace the link itself, so the file it leads to becomes
  // the target. A dangling link ends in an error.
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(target, status_error))) {
    std::error_code resolve_error;
    std::filesystem::path resolved = std::filesystem::canonical(target, resolve_error);
    if (resolve_error) {
      return std::unexpected(IoError::from_errno(resolve_error.value()));
    }
    target = std::move(resolved);
  }
  const std::filesystem::path folder = folder_of(target);

  std::optional<mode_t> existing_mode;
  struct stat status {};
  if (::stat(target.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) {
      return std::unexpected(IoError::custom(IoErrorKind::IsADirectory, "the target is a folder"));
    }
    // Checked by hand because a rename needs write permission on the folder, not on the file: a
    // 0444 target would be replaced all the same.
    if ((status.st_mode & 0222) == 0) {
      return std::unexpected(
          IoError::custom(IoErrorKind::PermissionDenied, "the file is read-only"));
    }
    existing_mode = status.st_mode & 07777;
  }

  std::expected<TemporaryFile, IoError> temporary = create_temporary_file(folder, temporary_names_of(target));
  if (!temporary) {
    return std::unexpected(temporary.error());
  }
  TemporaryFileGuard cleanup(temporary->path);
  if (!write_step(temporary->file)) {
    // An empty error tells the caller that the write step refused; system failures carry an
    // IoError.
    return std::unexpected(std::nullopt);
  }
  if (auto synced = sync_file(temporary->file); !synced) {
    return std::unexpected(synced.error());
  }
  if (existing_mode) {
    if (::fchmod(temporary->file.fd(), *existing_mode) != 0) {
      return std::unexpected(IoError::last_os_error());
    }
    if (backup) {
      // Must come before the rename, while the target still holds the old contents; if the backup
      // fails, the target stays as it is.
      if (auto written = write_backup(target, backup_path(target), *existing_mode); !written) {
        return std::unexpected(written.error());
      }
    }
  }
  if (auto closed = temporary->file.close(); !closed) {
    return std::unexpected(closed.error());
  }
  if (::rename(temporary->path.c_str(), target.c_str()) != 0) {
    return std::unexpected(IoError::last_os_error());
  }
  cleanup.keep();
  // Syncs the folder so that the rename itself lasts; the target is already replaced by now, so a
  // failure here is not reported.
  sync_path(folder);
  remove_stale_temporaries(folder, target.filename().native());
  return {};
}

}  // namespace detail

void sync_path(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return;
  }
  platform::full_sync(fd);
  ::close(fd);
}

}  // namespace base
