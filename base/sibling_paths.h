#pragma once

#include <filesystem>
#include <string_view>

namespace base {

// The path of a file's one backup copy, in the same folder: "{stem}.bak.{ext}"
// when the name has an extension, else "{stem}.bak". The stem is the name up to
// its last "." (the whole name for ".profile", "Notes" or ".."), as text with
// invalid UTF-8 replaced. Interview.zsound gives Interview.bak.zsound.
std::filesystem::path backup_path(const std::filesystem::path& path);

// A path in the same folder: the name's stem (as for backup_path; empty when the
// path has no name), then `suffix`, a full stop and `extension`.
std::filesystem::path path_with_suffix(const std::filesystem::path& path, std::string_view suffix,
                                       std::string_view extension);

}  // namespace base
