#pragma once

#include <filesystem>
#include <expected>

#include "audio/loaded_audio.h"
#include "audio/open_error.h"
#include "document/history/document_tab.h"
#include "document/session_file/project_file_error.h"

namespace sound_app::document {

// Opens a session file as the first part of a tab (its history labelled "Opened",
// kept container, name, path and save format): the file is read whole and verified,
// and its document built; a session starts clean, a single file dirty. Nothing is written; a refusal leaves nothing behind.
[[nodiscard]] std::expected<DocumentTab, audio::OpenError> open_session_file(const std::filesystem::path& path);

// The first part of a tab for an audio file the loader has read (with its tags and
// carried chunks): clean and
// saved back in its own format, unless channels were dropped.
DocumentTab from_decoded(audio::LoadedAudio loaded, const std::filesystem::path& path);

// How a session file or journal refusal reaches the user: Io as Unreadable with
// its text, WrongFormat as OtherApp, TooNew as Newer, Limit as TooLarge, the rest
// as Damaged with the log line "a sound file was refused: {}".
audio::OpenError from_project_error(const ProjectFileError& error);

}  // namespace sound_app::document
