/*
 * Turns a stat call into a file status and keeps the table that schedules such checks. A path
 * first seen by status_of gets an entry and goes through request, which marks it loading and calls
 * the start callback. The result comes back through apply, which clears the mark and may launch
 * one more check.
 */
#include "shell/home/file_checks.h"

#include <sys/stat.h>

#include <cerrno>

namespace shell::home {

FileStatus check_file_status(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    // Only ENOENT counts as missing. Another failure, such as a denied permission, still reports
    // the file as existing, without a time.
    if (errno == ENOENT) return Missing{};
    return Known{};
  }
  const auto nanoseconds = info.st_mtim.tv_nsec;
  if (nanoseconds < 0 || nanoseconds > 999'999'999) return Known{};
  return Known{ModifiedAt{static_cast<std::int64_t>(info.st_mtim.tv_sec), static_cast<std::uint32_t>(nanoseconds)}};
}

FileStatus FileStatusTable::status_of(const std::filesystem::path& path, const StartCheck& start) {
  if (const auto found = entries_.find(path); found != entries_.end()) return found->second.status;
  // The entry has to exist before request runs, because request ignores unknown paths.
  entries_.emplace(path, FileStatusEntry{});
  request(path, start);
  return Unchecked{};
}

void FileStatusTable::request(const std::filesystem::path& path, const StartCheck& start) {
  const auto found = entries_.find(path);
  if (found == entries_.end()) return;
  FileStatusEntry& entry = found->second;
  if (entry.loading) {
    entry.recheck_requested = true;
    return;
  }
  entry.loading = true;
  start(path);
}

bool FileStatusTable::apply(const std::filesystem::path& path, FileStatus status, const StartCheck& start) {
  const auto found = entries_.find(path);
  if (found == entries_.end()) return false;
  FileStatusEntry& entry = found->second;
  entry.loading = false;
  const bool changed = entry.status != status;
  entry.status = std::move(status);
  // The loading mark is already cleared here, so request starts a check instead of noting yet
  // another recheck.
  if (entry.recheck_requested) {
    entry.recheck_requested = false;
    request(path, start);
  }
  return changed;
}

void FileStatusTable::retain(const std::function<bool(const std::filesystem::path&)>& keep) {
  std::erase_if(entries_, [&](const auto& entry) { return !keep(entry.first); });
}

const FileStatusEntry* FileStatusTable::find(const std::filesystem::path& path) const {
  const auto found = entries_.find(path);
  return found == entries_.end() ? nullptr : &found->second;
}

}  // namespace shell::home
