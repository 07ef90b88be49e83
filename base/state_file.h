#pragma once

#include <expected>
#include <filesystem>
#include <string_view>

#include "base/io_error.h"

namespace base {

// Replaces a small state file (preferences, recent documents, learned guides,
// the update stamp) with `text`: the folder is made (private, 0700) with its
// parents, the text goes to the name with its extension replaced by "json.tmp"
// (made owner-only, 0600; a stale one is overwritten), which is flushed to
// stable storage, closed and renamed over the file, and the folder is flushed
// after. A target without a parent fails with "no parent directory"; on any
// failure the file keeps its content.
[[nodiscard]] std::expected<void, IoError> write_state_file(const std::filesystem::path& path,
                                                            std::string_view text);

}  // namespace base
