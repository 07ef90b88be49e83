#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace sound_app::audio {

// The file-name extensions that open as documents, in their fixed order.
inline constexpr std::array<std::string_view, 18> kOpenableExtensions{
    "zsound", "wav", "wave", "aif", "aiff", "aifc", "caf", "flac", "mp3",
    "ogg",    "opus", "m4a", "aac", "mp4",  "mov",  "m4v", "webm", "mka"};

std::vector<std::string_view> openable_extensions();

// Whether the path's file name has an openable extension (ASCII letters in
// any case). Looks at the name only.
bool can_open_path(const std::filesystem::path& path);

// Opens the acceptable paths in order through `open`, or, when none is
// acceptable, shows the plain notice "This app cannot open that kind of file."
// (in the current language) through `notice`.
void open_accepted_paths(std::span<const std::filesystem::path> paths,
                         const std::function<void(std::vector<std::filesystem::path>)>& open,
                         const std::function<void(std::string_view)>& notice);

}  // namespace sound_app::audio
