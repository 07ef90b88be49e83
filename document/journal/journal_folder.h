#pragma once

// A tab's journal folder: a session container laid out as plain files, the
// manifest, document and parts in one "state.json" and each content-addressed
// chunk in "chunks/{id}.{kind}", so that a new write adds only what changed.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <utility>

#include "audio/decoded_audio.h"
#include "audio/wav_metadata.h"
#include "base/chunk_id.h"
#include "document/container_data.h"
#include "document/document.h"
#include "document/journal/journal.h"
#include "document/session_file/project_file_error.h"

namespace sound_app::document {

inline constexpr std::string_view kJournalStateName = "state.json";
inline constexpr std::string_view kJournalChunksName = "chunks";
inline constexpr std::string_view kCarriedChunkKind = "carried";

struct JournalDir {
  std::filesystem::path path;
  // The chunk files known to exist in its chunks folder.
  std::set<std::pair<base::ChunkId, std::string>> known;
};

// A tab's journal folder as the tab caches it: the folder's listing and the
// number of writes of the folder (by any writer) after which it was true, so a
// writer that finds the folder written since lists it again.
struct JournalState {
  JournalDir dir;
  std::uint64_t writes = 0;
};

struct JournalWrite {
  std::uint64_t chunk_files = 0;
  std::uint64_t bytes = 0;
  bool operator==(const JournalWrite&) const = default;
};

// Makes the tab's journal folder with its chunks folder and lists the chunk
// files already there. Nothing, with the warning "no autosave journal: {}",
// when the folder cannot be made or listed.
[[nodiscard]] std::optional<JournalDir> prepare_journal_dir(const Journal& journal, std::uint32_t tab_id);

// The container a journal stores for a tab: the document's value and, for a
// single file that remembers tags or chunks of its source file, the key
// "carried" in its document object with those chunks stored as kind "carried".
// The one builder of every journal write, so no write forgets what the file had.
[[nodiscard]] std::expected<ContainerData, ProjectFileError> journal_container(
    const Document& document, const CarriedContainer& carried, const audio::Tags& source_tags,
    std::span<const audio::CarriedChunk> carried_chunks);

// Writes the chunks that `dir` does not know yet (a few at once, so that their
// flushes overlap), then "state.json", then removes the chunk files the
// container no longer names. Each file is replaced atomically; a failure (the
// first in id order is returned) keeps the files already written, known to
// `dir`, and the previous "state.json" in force. `now` is in seconds since 1970.
[[nodiscard]] std::expected<JournalWrite, ProjectFileError> write_journal_folder(JournalDir& dir,
                                                                                const ContainerData& data,
                                                                                std::int64_t now);

// The four identifier bytes of a carried chunk as text, invalid bytes replaced
// ("bext", "iXML").
std::string carried_chunk_name(std::uint32_t id);

}  // namespace sound_app::document
