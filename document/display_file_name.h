#pragma once

#include <filesystem>
#include <string>

namespace sound_app::document {

// The last component of the path as text (invalid UTF-8 replaced), or the
// localised "Untitled" when the path has none (empty, "/", ending in "..").
std::string display_file_name(const std::filesystem::path& path);

// The last component of the path as text (invalid UTF-8 replaced), empty when
// the path has none.
std::string path_file_name(const std::filesystem::path& path);

}  // namespace sound_app::document
