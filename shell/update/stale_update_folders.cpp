/*
 * Deletes update folders that earlier runs left in the temporary folder.
 * `remove_stale_update_folders` picks the candidates by name, type, owner, device and age, and
 * `Walk` then empties and removes each one, depth first. Files and folders are reached by name
 * relative to an open directory descriptor, not by full path, so swapping a parent folder midway
 * cannot redirect a deletion. Whatever cannot be opened, examined or removed is passed over.
 */
#include "shell/update/stale_update_folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace shell::update {
namespace {

constexpr std::size_t kDigits = 16;

bool is_hex_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Owns one descriptor and closes it at the end of the scope. Copying is disabled because two
// owners would close the same number twice. A negative value stands for a failed open.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_;
};

// The names in the directory open as `fd` ("." and ".." left out).
std::vector<std::string> entry_names(int fd) {
  std::vector<std::string> names;
  // `closedir` closes the descriptor it was given, so the listing gets a duplicate and `fd` stays
  // usable for the caller. Both share one read position: a second listing of the same `fd` would
  // start where this one ended.
  const int listing_fd = ::dup(fd);
  if (listing_fd < 0) {
    return names;
  }
  DIR* listing = ::fdopendir(listing_fd);
  if (listing == nullptr) {
    ::close(listing_fd);
    return names;
  }
  // The names are gathered in full before the caller deletes anything, so removals do not disturb
  // a listing in progress.
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") {
      names.emplace_back(name);
    }
  }
  ::closedir(listing);
  return names;
}

// What stays the same through one pass. `before_open` is a reference, so the caller's function
// must outlive the walk.
struct Walk {
  dev_t device;
  uid_t owner;
  const BeforeOpen& before_open;

  // Removes the directory `name` in `parent_fd` that `seen` describes, with all it holds.
  void remove_directory(int parent_fd, const std::filesystem::path& path, const std::string& name,
                        const struct stat& seen) const {
    if (before_open) {
      before_open(path);
    }
    // O_NOFOLLOW makes the open fail if the name has become a symbolic link since it was examined.
    const FileDescriptor fd(::openat(parent_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat opened {};
    // Device and inode together identify a directory. If another one took the name between the
    // stat and the open, they differ and it is left untouched.
    if (!fd || ::fstat(fd.get(), &opened) != 0 || opened.st_dev != seen.st_dev || opened.st_ino != seen.st_ino) {
      return;
    }
    for (const std::string& child : entry_names(fd.get())) {
      struct stat inside {};
      if (::fstatat(fd.get(), child.c_str(), &inside, AT_SYMLINK_NOFOLLOW) != 0) {
        continue;
      }
      if (S_ISDIR(inside.st_mode)) {
        // A directory on another device is a mount point and is not entered. It stays, and so do
        // the folders around it, because AT_REMOVEDIR removes only empty directories.
        if (inside.st_dev == device) {
          remove_directory(fd.get(), path / child, child, inside);
        }
      } else {
        ::unlinkat(fd.get(), child.c_str(), 0);
      }
    }
    ::unlinkat(parent_fd, name.c_str(), AT_REMOVEDIR);
  }
};

bool is_stale(const struct stat& entry, std::chrono::system_clock::time_point now) {
  const auto modified = std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::seconds(entry.st_mtim.tv_sec) +
                                                                      std::chrono::nanoseconds(entry.st_mtim.tv_nsec)));
  // A time in the future never counts as stale, whatever the clock did. An age of exactly 600 s
  // does, 599 s does not.
  return modified <= now && now - modified >= kStaleAfter;
}

}  // namespace

bool is_update_folder_name(std::string_view name, std::string_view prefix) {
  // The length test makes the digits exactly 16 and rules out any trailing text.
  if (!name.starts_with(prefix) || name.size() != prefix.size() + kDigits) {
    return false;
  }
  for (const char c : name.substr(prefix.size())) {
    if (!is_hex_digit(c)) {
      return false;
    }
  }
  return true;
}

void remove_stale_update_folders(const std::filesystem::path& temp_folder, std::string_view file_prefix,
                                 std::chrono::system_clock::time_point now, const BeforeOpen& before_open) {
  const std::string prefix = std::string(file_prefix) + "-update-";
  // The temporary folder itself may be reached through a link, as O_NOFOLLOW is not set here; the
  // entries inside it may not.
  const FileDescriptor folder(::open(temp_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  struct stat folder_stat {};
  if (!folder || ::fstat(folder.get(), &folder_stat) != 0) {
    return;
  }
  const Walk walk{folder_stat.st_dev, ::geteuid(), before_open};
  for (const std::string& name : entry_names(folder.get())) {
    if (!is_update_folder_name(name, prefix)) {
      continue;
    }
    struct stat entry {};
    // `entry` describes the name itself and not a link's target. It is passed on so that the walk
    // can confirm it opened this same directory.
    if (::fstatat(folder.get(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(entry.st_mode) ||
        entry.st_uid != walk.owner || entry.st_dev != walk.device || !is_stale(entry, now)) {
      continue;
    }
    walk.remove_directory(folder.get(), temp_folder / name, name, entry);
  }
}

}  // namespace shell::update
