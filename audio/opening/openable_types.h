#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace sound_app::audio {

// The file-name extensions that open as documents, in their fixed order.
inline constexpr std::array<std::string_view, 18> kOpenableExtensions{
    "zsound", "wav", "wave", "aif", "aiff", "aifc", "caf", "flac", "mp3",
    "ogg",    "opus", "m4a", "aac", "mp4",  "mov",  "m4v", "webm", "mka"};

std::vector<std::string_view> openable_extensions();

// The entry of `kOpenableExtensions` that the path's file name ends in, its
// ASCII letters in any case; none for a name without one (a hidden file such
// as ".wav" has no extension). Looks at the name only.
std::optional<std::string_view> openable_extension(const std::filesystem::path& path);

// Whether the path's file name has an openable extension.
bool can_open_path(const std::filesystem::path& path);

}  // namespace sound_app::audio
