#pragma once

// Where takes are written and what they are called.

#include <ctime>
#include <expected>
#include <filesystem>
#include <optional>
#include <string_view>

#include "base/io_error.h"

namespace sound_app::editor::play {

// The localised "{app} Recordings" in the user's Music folder, or in the
// system's temporary folder when there is no home folder.
std::filesystem::path user_recordings_folder(std::string_view app_name);

// The localised "Recordings" beside the file; none for a path without a parent.
std::optional<std::filesystem::path> recordings_folder_beside(const std::filesystem::path& path);

// "sound-recordings-{pid}" in the shared temporary folder, where takes go
// without audio devices: made for this user alone (0700), and an existing entry
// is taken only when it is this user's own directory that nobody else may use.
[[nodiscard]] std::expected<std::filesystem::path, base::IoError> private_recordings_folder();

// "Recording 2024-05-07 14.03.22.wav" in the folder from the local time, or
// with " 2", " 3", ... before the extension while the name is taken.
std::filesystem::path free_take_path(const std::filesystem::path& folder, const std::tm& local_time);

}  // namespace sound_app::editor::play
