#pragma once

// The pure parts of opening: which paths are the same, what kind of file a path is, the texts of
// open failures, and the background loads of a file to open as a tab or to insert into a session.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "audio/loaded_audio.h"
#include "audio/open_error.h"
#include "document/history/document_tab.h"
#include "editor/editor_services.h"
#include "session/media_ref.h"

namespace sound_app::editor {

// Equal as the recent documents compare (`shell::prefs::same_document_path`): component by
// component, so doubled separators and a "." that does not lead do not matter; symbolic links
// are not resolved.
bool same_path(const std::filesystem::path& a, const std::filesystem::path& b);

enum class OpenKind { Session, Audio, Refused };

// By the file name's openable extension (`audio::openable_extension`): "zsound" is a session,
// the others audio, a path without one refused.
OpenKind open_kind(const std::filesystem::path& path);

// The localised text that tells why a document could not be opened.
std::string open_error_message(const audio::OpenError& error);

// A file read for a tab of its own: the tab and, when a builder was given, the waveform summary
// of the tab's samples, so that its first frame draws from the summary.
struct OpenedFile {
  document::DocumentTab tab;
  SharedSummary summary;
  // The file had more than two channels and only two were kept.
  bool reduced = false;
};

// Loads the file and makes its tab; then, on the same background thread while the samples are
// still near, builds their summary with `summaries` unless it is none.
std::expected<OpenedFile, audio::OpenError> open_file_job(const AudioLoader& load, SummaryBuilder* summaries,
                                                         const std::filesystem::path& path);

using InsertLoad = std::expected<std::pair<audio::LoadedAudio, session::MediaRef>, audio::OpenError>;

// Loads the file and references it relative to the document's folder; a file that cannot be
// referenced is Unreadable with the reason.
InsertLoad load_file_job(const AudioLoader& load, const std::filesystem::path& path,
                         const std::optional<std::filesystem::path>& folder);

}  // namespace sound_app::editor
