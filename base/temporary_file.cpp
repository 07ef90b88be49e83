/*
 * Creates uniquely named temporary files and clears away those left by processes that have ended.
 * The two sides meet in a flock: a creator holds it for as long as the file is in use, and the
 * cleaner deletes only files whose lock it can take. Names carry the target's name, so that a
 * cleaner finds the files of one target alone.
 */
#include "base/temporary_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <random>
#include <system_error>

namespace base {

namespace {

constexpr std::size_t kRandomChars = 6;
constexpr std::string_view kSuffix = ".tmp";
// Keeps the whole name within the 255 bytes a file name may have.
constexpr std::size_t kMaxTargetBytes = 200;

// The longest name is 212 bytes: two dots, 200 of the target, 6 random characters and the suffix
// of 4.
std::string name_prefix(std::string_view target_name) {
  return "." + std::string(target_name.substr(0, kMaxTargetBytes)) + ".";
}

// Does not wait: a lock held through another open of the file gives false at once.
bool lock_exclusively(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

void remove_if_stale(const std::filesystem::path& path) {
  // O_NONBLOCK keeps the open from hanging on a FIFO with a matching name, and O_NOFOLLOW refuses
  // a symbolic link.
  File candidate(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat opened {};
  struct stat named {};
  if (!candidate.is_open() || ::fstat(candidate.fd(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
      !lock_exclusively(candidate.fd())) {
    return;
  }
  // Still the file that was locked, not one put in its place meanwhile.
  if (::lstat(path.c_str(), &named) == 0 && same_file(opened, named)) {
    ::unlink(path.c_str());
  }
}

}  // namespace

std::string random_temporary_name(std::string_view target_name) {
  static constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // One generator per thread, so that concurrent callers share no state.
  thread_local std::mt19937_64 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
  std::string name = name_prefix(target_name);
  for (std::size_t i = 0; i < kRandomChars; ++i) {
    name += kAlphabet[pick(generator)];
  }
  return name + std::string(kSuffix);
}

bool is_temporary_name_of(std::string_view name, std::string_view target_name) {
  const std::string prefix = name_prefix(target_name);
  // The exact length keeps other targets' files out. For "a.txt" the prefix has 7 bytes, so
  // ".a.txt.Ab3dE9.tmp" matches with 17.
  if (name.size() != prefix.size() + kRandomChars + kSuffix.size() || !name.starts_with(prefix) ||
      !name.ends_with(kSuffix)) {
    return false;
  }
  const std::string_view random = name.substr(prefix.size(), kRandomChars);
  return std::ranges::all_of(random, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

std::expected<TemporaryFile, IoError> create_temporary_file(const std::filesystem::path& folder,
                                                            const TemporaryNameSource& names) {
  constexpr int kAttempts = 65536;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::filesystem::path path = folder / names();
    // O_EXCL fails on an existing name instead of opening it, so two creators cannot share a file.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      File file(fd);
      struct stat status {};
      // A cleaner may have found the new file before it was locked: it then
      // holds the lock, or has removed the file, and the name is dropped.
      if (!lock_exclusively(fd) || ::fstat(fd, &status) != 0 || status.st_nlink == 0) {
        continue;
      }
      // The duplicate refers to the same open file, and a flock belongs to that: the lock lasts
      // until both descriptors are closed, even if `file` is closed first.
      File lock(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
      if (!lock.is_open()) {
        // Taken before unlink, which may overwrite errno.
        const IoError error = IoError::last_os_error();
        ::unlink(path.c_str());
        return std::unexpected(error);
      }
      return TemporaryFile{std::move(file), std::move(path), std::move(lock)};
    }
    // A taken name or an interrupted open is worth another attempt; other errors, such as a
    // missing folder, would only repeat.
    if (errno != EEXIST && errno != EINTR) {
      return std::unexpected(IoError::last_os_error());
    }
  }
  return std::unexpected(
      IoError::custom(IoErrorKind::AlreadyExists, "too many temporary files exist"));
}

void remove_stale_temporaries(const std::filesystem::path& folder, std::string_view target_name) {
  std::error_code error;
  // The error_code overloads do not throw for file system errors: an unreadable folder ends the
  // loop, and the cleanup stops silently.
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    if (is_temporary_name_of(entry->path().filename().native(), target_name)) {
      remove_if_stale(entry->path());
    }
  }
}

}  // namespace base
