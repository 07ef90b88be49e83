#pragma once

#include <filesystem>
#include <string>

namespace sound_app::document {

// The last name of the path as text (invalid UTF-8 replaced), trailing slashes and "."
// components left aside, or the localised "Untitled" when the path has none (empty, "/",
// ending in "..").
std::string display_file_name(const std::filesystem::path& path);

// The same name, empty when the path has none.
std::string path_file_name(const std::filesystem::path& path);

}  // namespace sound_app::document
