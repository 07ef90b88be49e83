#include "prefs/recent_files.h"

#include <stdlib.h>

#include <algorithm>
#include <memory>

#include "base/json/write.h"
#include "base/state_file.h"
#include "base/utf8_lossy.h"

namespace shell::prefs {

namespace {

namespace fs = std::filesystem;

// The components that decide equality: empty ones (from doubled or trailing separators) and a
// `.` after the first component drop out.
std::vector<fs::path> components(const fs::path& path) {
  std::vector<fs::path> kept;
  for (const fs::path& part : path) {
    const bool leading = kept.empty() && path.is_relative();
    if (part.empty() || (part == "." && !leading)) continue;
    kept.push_back(part);
  }
  return kept;
}

// The absolute path with every link, `.` and `..` resolved; the path as given when the file
// cannot be reached or the path holds a NUL.
fs::path canonical_or_given(fs::path path) {
  if (path.native().find('\0') != std::string::npos) return path;
  const std::unique_ptr<char, decltype(&::free)> resolved(::realpath(path.c_str(), nullptr), &::free);
  return resolved ? fs::path(resolved.get()) : path;
}

}  // namespace

bool same_document_path(const fs::path& a, const fs::path& b) { return components(a) == components(b); }

void RecentFiles::remember(fs::path path, std::uint64_t limit) {
  path = canonical_or_given(std::move(path));
  forget(path);
  paths.insert(paths.begin(), std::move(path));
  const auto kept = static_cast<std::size_t>(std::min<std::uint64_t>(limit, kRecentFilesKept));
  if (paths.size() > kept) paths.resize(kept);
}

void RecentFiles::forget(const fs::path& path) {
  std::erase_if(paths, [&](const fs::path& entry) { return same_document_path(entry, path); });
}

RecentFiles RecentFiles::rebuilt(std::span<const fs::path> stored) {
  RecentFiles list;
  for (auto it = stored.rbegin(); it != stored.rend(); ++it) list.remember(*it, kRecentFilesKept);
  return list;
}

std::string recent_files_text(std::span<const fs::path> paths) {
  base::json::Value list = base::json::Value::array();
  for (const fs::path& path : paths) list.push_back(path.native());
  base::json::Value record = base::json::Value::object();
  record["paths"] = std::move(list);
  // Every path is UTF-8, so the text is always made.
  return base::json::to_text(record, 2).value_or(std::string());
}

std::expected<void, base::IoError> RecentFiles::save(std::span<const fs::path> paths, const fs::path& folder) {
  std::vector<fs::path> storable;
  std::ranges::copy_if(paths, std::back_inserter(storable),
                       [](const fs::path& path) { return base::is_valid_utf8(path.native()); });
  return base::write_state_file(folder / "recent.json", recent_files_text(storable));
}

}  // namespace shell::prefs
