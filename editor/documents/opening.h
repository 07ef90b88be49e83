#pragma once

// The pure parts of opening: which paths are the same, what kind of file a path is, the texts of
// open failures, and the background load of a file to insert into a session.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "audio/loaded_audio.h"
#include "audio/open_error.h"
#include "editor/editor_services.h"
#include "session/media_ref.h"

namespace sound_app::editor {

// Equal component by component, so doubled separators and "." components do not matter;
// symbolic links are not resolved.
bool same_path(const std::filesystem::path& a, const std::filesystem::path& b);

enum class OpenKind { Session, Audio, Refused };

// By the file name's extension, lower-cased after invalid UTF-8 is replaced.
OpenKind open_kind(const std::filesystem::path& path);

// The localised text that tells why a document could not be opened.
std::string open_error_message(const audio::OpenError& error);

using InsertLoad = std::expected<std::pair<audio::LoadedAudio, session::MediaRef>, audio::OpenError>;

// Loads the file and references it relative to the document's folder; a file that cannot be
// referenced is Unreadable with the reason.
InsertLoad load_file_job(const AudioLoader& load, const std::filesystem::path& path,
                         const std::optional<std::filesystem::path>& folder);

}  // namespace sound_app::editor
