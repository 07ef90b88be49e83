#pragma once

// Writing a marker list's text to a file the user chose, off the main thread.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace sound_app::editor {

// Replaces the file at `path` with `text` as one step: a hidden temporary file beside it,
// forced to disk, given the old file's permissions and renamed over it; through a symbolic
// link the file it names is replaced and the link stays. No backup is kept. Fails "the target
// is a folder", "the file is read-only" or with the system's reason, leaving the old file
// whole and no temporary file behind.
[[nodiscard]] std::expected<void, std::string> write_marker_list(const std::filesystem::path& path,
                                                                 std::string_view text);

}  // namespace sound_app::editor
