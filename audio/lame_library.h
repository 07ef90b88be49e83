#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace sound_app::audio {

// The folders searched for the LAME encoder library, in order: the folder of
// the running executable with its "../Frameworks" and "codecs" folders (only
// when the executable's path is known), the usual local library folders and,
// on Linux, the system's library folders.
std::vector<std::filesystem::path> lame_search_folders(
    const std::optional<std::filesystem::path>& executable);

// The first library file of the known names in the folders (tried name by name
// within each folder) that is a regular file after following links and that is
// safe to load: neither the file nor its folder may be writable by group or
// others or owned by anyone but root or this user. The result is the resolved
// path, so the file that was checked is the file that gets opened.
std::optional<std::filesystem::path> find_lame_library_in(
    std::span<const std::filesystem::path> folders);

// find_lame_library_in over lame_search_folders of this process. Does not open
// the file; asked afresh on every call.
std::optional<std::filesystem::path> find_lame_library();

}  // namespace sound_app::audio
