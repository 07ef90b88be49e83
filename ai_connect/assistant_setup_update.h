#pragma once

// The replacement of one settings file: read, edit, back up, write a temporary file and rename
// it over the old one.

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ai_connect/assistant_setup.h"

namespace sound_app::ai_connect {

// The canonical form of a path (links followed), or the path as given when that fails.
std::filesystem::path canonical_or_given(const std::filesystem::path& path);

// The new text of a settings file (nothing: no change), or the reason it cannot be made.
using SettingsEdit =
    std::function<std::expected<std::optional<std::string>, std::string>(std::optional<std::string_view> text)>;

// Runs the edit on the file at `path` (its canonical form, so a link stays a link) and replaces
// the file with the result: the old text is first copied to "{name}.{server}.bak" beside it,
// the new one is written to ".{name}.{server}.tmp", forced to storage and renamed over the
// file. Nothing when the edit made no change. A folder that another user owns is refused
// before anything is made; after any failure the file is as it was and no temporary file stays.
[[nodiscard]] std::expected<std::optional<SettingsWritten>, SetupError> update_settings_file(
    const std::filesystem::path& path, std::string_view server_name, const SettingsEdit& edit,
    const UpdateOptions& options);

}  // namespace sound_app::ai_connect
