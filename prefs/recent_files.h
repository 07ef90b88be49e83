#pragma once

// The recent-documents list: most recent first, each document once, kept in recent.json of the
// data folder.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "base/io_error.h"

namespace shell::prefs {

inline constexpr std::size_t kRecentFilesKept = 20;

// Equal when the components are equal one by one: doubled or trailing separators and a `.`
// that does not lead make no difference; letter case and `..` do (nothing is resolved).
bool same_document_path(const std::filesystem::path& a, const std::filesystem::path& b);

struct RecentFiles {
  std::vector<std::filesystem::path> paths;

  // Puts the path, in its canonical form when the file system gives one, at the front; an equal
  // entry goes, and the list keeps at most min(limit, 20). Memory only.
  void remember(std::filesystem::path path, std::uint64_t limit);
  // Removes every entry equal to `path` (taken as given). Memory only.
  void forget(const std::filesystem::path& path);

  // The start-up rebuild of a stored list: remembered from the last to the first at 20.
  static RecentFiles rebuilt(std::span<const std::filesystem::path> stored);

  // Writes `folder`/recent.json through the atomic state-file routine. A path that is not UTF-8
  // cannot be stored: it stays out of the file, and the others are written.
  [[nodiscard]] static std::expected<void, base::IoError> save(std::span<const std::filesystem::path> paths,
                                                               const std::filesystem::path& folder);

  bool operator==(const RecentFiles&) const = default;
};

// The text of recent.json for `paths`, all of which must be UTF-8.
std::string recent_files_text(std::span<const std::filesystem::path> paths);

}  // namespace shell::prefs
