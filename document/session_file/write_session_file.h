#pragma once

#include <expected>
#include <filesystem>

#include "base/clock.h"
#include "document/container_data.h"
#include "document/session_file/project_file_error.h"

namespace sound_app::document {

// Writes `data` as a session file at `path`, replacing the file there atomically
// (with a backup copy of it when `backup` is set). Entries: "mimetype" (stored),
// "manifest.json" (indented), "document.json", the parts, the chunks (stored or
// Zstandard by the chunk rule), "thumbnail.png" and the carried entries of
// unknown names. A failure leaves the target as it was and no temporary file.
[[nodiscard]] std::expected<void, ProjectFileError> write_session_file(
    const std::filesystem::path& path, const ContainerData& data, bool backup,
    const base::Clock& clock = base::system_clock());

}  // namespace sound_app::document
