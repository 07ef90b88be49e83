#pragma once

// What the start screen knows about each recent document's file: whether it still exists and
// when it was last changed. Checks run in the background; this table, on the main thread, keeps
// one check per path running at a time and folds the requests made meanwhile into one recheck.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <unordered_map>
#include <variant>

namespace shell::home {

struct Unchecked {
  bool operator==(const Unchecked&) const = default;
};
struct Missing {
  bool operator==(const Missing&) const = default;
};
// A system time of the last modification.
struct ModifiedAt {
  std::int64_t seconds = 0;  // since the Unix epoch
  std::uint32_t nanoseconds = 0;
  bool operator==(const ModifiedAt&) const = default;
};
// The file exists; without a time when its metadata or its time could not be read.
struct Known {
  std::optional<ModifiedAt> modified;
  bool operator==(const Known&) const = default;
};
using FileStatus = std::variant<Unchecked, Missing, Known>;

// Follows links; a folder counts as a file. Never on the main thread.
FileStatus check_file_status(const std::filesystem::path& path);

struct FileStatusEntry {
  FileStatus status = Unchecked{};
  bool loading = false;
  bool recheck_requested = false;
};

struct PathHash {
  std::size_t operator()(const std::filesystem::path& path) const { return std::filesystem::hash_value(path); }
};

class FileStatusTable {
 public:
  // Starts the background check of a path; its result comes back through `apply`.
  using StartCheck = std::function<void(const std::filesystem::path&)>;

  // The entry's status; a path without one gets an Unchecked entry whose check starts at once.
  FileStatus status_of(const std::filesystem::path& path, const StartCheck& start);
  // Nothing without an entry; a check when none runs for the path, else one recheck after it.
  void request(const std::filesystem::path& path, const StartCheck& start);
  // Stores a finished check and starts the recheck asked for meanwhile. True when what is known
  // changed (a nanosecond counts); a path that left the table changes nothing.
  bool apply(const std::filesystem::path& path, FileStatus status, const StartCheck& start);
  // Drops the entries for which `keep` is false.
  void retain(const std::function<bool(const std::filesystem::path&)>& keep);

  const FileStatusEntry* find(const std::filesystem::path& path) const;
  std::size_t size() const { return entries_.size(); }

 private:
  std::unordered_map<std::filesystem::path, FileStatusEntry, PathHash> entries_;
};

}  // namespace shell::home
