/*
 * Stores a tab's container as plain files so that chunks already on disk are not written again.
 * One function builds the container from the document, one lists the chunk files present, and one
 * brings the folder in line with the container. The order of that last step matters: new chunks
 * are stored before the state file that names them, and unused chunks are removed after it has
 * been replaced. JournalDir::known carries the listing from one write to the next and must match
 * the disk, since a chunk listed there is not written.
 */
#include "document/journal/journal_folder.h"

#include <fcntl.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <optional>
#include <span>
#include <system_error>
#include <thread>
#include <vector>
#include <variant>

#include "base/atomic_file.h"
#include "base/file.h"
#include "base/temporary_file.h"
#include "base/temporary_file_guard.h"
#include "base/log.h"
#include "base/utf8_lossy.h"
#include "document/document_value.h"
#include "document/session_file/container_manifest.h"
#include "document/session_file/entry_name.h"
#include "document/session_file/json_text.h"
#include "platform/full_sync.h"

namespace sound_app::document {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLogTarget = "sound_app::editor";

fs::path chunk_file(const JournalDir& dir, const base::ChunkId& id, std::string_view kind) {
  return dir.path / kJournalChunksName / fmt::format("{}.{}", chunk_id_to_hex(id), kind);
}

std::expected<void, ProjectFileError> write_whole_file(const fs::path& target, std::span<const std::uint8_t> bytes) {
  return base::replace_file_atomically(
      target, [&](base::File& file) -> std::expected<void, ProjectFileError> {
        auto written = file.write_all(bytes);
        if (!written) {
          return std::unexpected(ProjectFileError(std::move(written.error())));
        }
        return {};
      },
      false);
}

// Writes one chunk into a new temporary file beside its target; the temporary's path. Synced by
// itself only where the file system cannot be flushed as a whole afterwards.
std::expected<fs::path, base::IoError> write_chunk_temporary(const fs::path& target,
                                                            std::span<const std::uint8_t> bytes) {
  const std::string name = target.filename().native();
  auto temporary =
      base::create_temporary_file(target.parent_path(), [&name] { return base::random_temporary_name(name); });
  if (!temporary) {
    return std::unexpected(std::move(temporary.error()));
  }
  // From here an early return deletes the temporary file. keep() at the end hands it over to the
  // caller, which has to guard the path itself.
  base::TemporaryFileGuard cleanup(temporary->path);
  if (auto written = temporary->file.write_all(bytes); !written) {
    return std::unexpected(std::move(written.error()));
  }
  if constexpr (!platform::kSyncsWholeFileSystems) {
    if (const int error = platform::full_sync(temporary->file.fd()); error != 0) {
      return std::unexpected(base::IoError::from_errno(error));
    }
  }
  if (auto closed = temporary->file.close(); !closed) {
    return std::unexpected(std::move(closed.error()));
  }
  cleanup.keep();
  return std::move(temporary->path);
}

// Writes the chunk files as a cp followed by sync would: every chunk into a temporary on a few
// threads at once, one flush of the file system for all of them, then the renames and one sync
// of the folder. A chunk file therefore either holds its whole content or does not exist. Per
// chunk, in the same order, why it failed or nothing.
std::vector<std::optional<ProjectFileError>> write_chunk_files(
    const JournalDir& dir, std::span<const std::pair<const base::ChunkId, StoredChunk>* const> chunks) {
  // Used for a chunk whose bytes pointer is null; it is written as an empty file.
  static const Bytes kNoBytes;
  // The vectors get their full size before a thread starts, and each index is handled by one
  // thread, so the slots need no lock.
  std::vector<std::optional<ProjectFileError>> failures(chunks.size());
  std::vector<fs::path> targets(chunks.size());
  std::vector<std::optional<base::TemporaryFileGuard>> temporaries(chunks.size());
  std::atomic<std::size_t> next = 0;
  auto work = [&] {
    // fetch_add returns the value before the addition: with three chunks the threads draw 0, 1 and
    // 2, and a draw of 3 or more ends a thread's loop.
    for (std::size_t i; (i = next.fetch_add(1)) < chunks.size();) {
      const auto& [id, chunk] = *chunks[i];
      targets[i] = chunk_file(dir, id, chunk.kind);
      auto temporary = write_chunk_temporary(targets[i], chunk.bytes ? *chunk.bytes : kNoBytes);
      if (temporary) {
        temporaries[i].emplace(std::move(*temporary));
      } else {
        failures[i] = ProjectFileError(std::move(temporary.error()));
      }
    }
  };
  constexpr std::size_t kWriters = 4;
  {
    // The end of this block joins the threads, so each temporary is written and closed before the
    // flush below.
    std::vector<std::jthread> writers;
    // The calling thread writes too, so at most three are started: ten chunks give three threads
    // plus the caller, one chunk gives the caller alone.
    for (std::size_t w = 1; w < std::min(kWriters, chunks.size()); ++w) writers.emplace_back(work);
    work();
  }
  // With nothing new to store, the flush of a whole file system is spared.
  if (chunks.empty()) {
    return failures;
  }

  const fs::path folder = dir.path / kJournalChunksName;
  if constexpr (platform::kSyncsWholeFileSystems) {
    const base::File opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const int error = opened.is_open() ? platform::sync_file_system(opened.fd()) : errno;
    // One flush covers all the chunks, so its failure fails each of them; a chunk that failed
    // earlier keeps its own error. Nothing is renamed, and the guards delete the temporaries on
    // return.
    if (error != 0) {
      for (std::size_t i = 0; i < chunks.size(); ++i) {
        if (!failures[i]) failures[i] = ProjectFileError(base::IoError::from_errno(error));
      }
      return failures;
    }
  }
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    if (failures[i]) continue;
    // Renamed only after the flush, so a chunk's final name does not appear before its content is
    // on the disk. One failed rename does not stop the others.
    if (::rename(temporaries[i]->path().c_str(), targets[i].c_str()) != 0) {
      failures[i] = ProjectFileError(base::IoError::last_os_error());
      continue;
    }
    // The temporary name is gone after the rename, so the guard has nothing left to delete.
    temporaries[i]->keep();
  }
  base::sync_path(folder);
  return failures;
}

bool has_source_memory(const audio::Tags& tags, std::span<const audio::CarriedChunk> chunks) {
  return !tags.title.empty() || !tags.artist.empty() || !tags.album.empty() || !tags.comment.empty() ||
         tags.picture.has_value() || !chunks.empty();
}

Json carried_value(ContainerData& data, const audio::Tags& tags, std::span<const audio::CarriedChunk> chunks) {
  Json listed = Json::array();
  for (const audio::CarriedChunk& chunk : chunks) {
    // The bytes join the container's chunks and the JSON holds only their id, so they are later
    // written, skipped or removed like other chunk files.
    const base::ChunkId id = store_chunk(data.chunks, std::string(kCarriedChunkKind), chunk.bytes);
    Json entry = Json::object();
    entry["id"] = carried_chunk_name(chunk.id);
    entry["data"] = chunk_id_to_hex(id);
    listed.push_back(std::move(entry));
  }
  Json texts = Json::object();
  // Invalid bytes are replaced because the state file is JSON text, which has to be UTF-8.
  texts["title"] = base::utf8_lossy(tags.title);
  texts["artist"] = base::utf8_lossy(tags.artist);
  texts["album"] = base::utf8_lossy(tags.album);
  texts["comment"] = base::utf8_lossy(tags.comment);
  Json carried = Json::object();
  carried["tags"] = std::move(texts);
  carried["chunks"] = std::move(listed);
  return carried;
}

}  // namespace

std::string carried_chunk_name(std::uint32_t id) {
  // The lowest byte comes first: 0x74786562 gives 0x62, 0x65, 0x78, 0x74, which reads "bext".
  const char bytes[4] = {static_cast<char>(id & 0xff), static_cast<char>((id >> 8) & 0xff),
                         static_cast<char>((id >> 16) & 0xff), static_cast<char>((id >> 24) & 0xff)};
  return base::utf8_lossy(std::string_view(bytes, 4));
}

std::optional<JournalDir> prepare_journal_dir(const Journal& journal, std::uint32_t tab_id) {
  JournalDir dir{journal.journal_folder(tab_id), {}};
  const fs::path chunks = dir.path / kJournalChunksName;
  std::error_code error;
  fs::create_directories(chunks, error);
  fs::directory_iterator it;
  if (!error) {
    it = fs::directory_iterator(chunks, error);
  }
  if (error) {
    ORV_LOG_WARN(kLogTarget, "no autosave journal: {}", error.message());
    return std::nullopt;
  }
  // If the listing breaks off midway, the chunks it missed are simply written again by the next
  // write.
  for (fs::directory_iterator end; !error && it != end; it.increment(error)) {
    // The classifier expects a name inside the container, hence the "chunks/" prefix. Files it
    // does not recognise stay out of `known` and are neither reused nor removed.
    auto entry = classify_entry_name(fmt::format("{}/{}", kJournalChunksName, it->path().filename().native()));
    if (!entry) {
      continue;
    }
    if (auto* chunk = std::get_if<ChunkEntry>(&*entry)) {
      dir.known.emplace(chunk->id, std::move(chunk->kind));
    }
  }
  return dir;
}

std::expected<ContainerData, ProjectFileError> journal_container(const Document& document,
                                                                 const CarriedContainer& carried,
                                                                 const audio::Tags& source_tags,
                                                                 std::span<const audio::CarriedChunk> carried_chunks) {
  auto data = document_to_value(document, carried);
  if (!data) {
    return std::unexpected(container_error(data.error().text()));
  }
  if (std::holds_alternative<SoundFile>(document.body) && data->document.is_object() &&
      has_source_memory(source_tags, carried_chunks)) {
    Json value = carried_value(*data, source_tags, carried_chunks);
    data->document["carried"] = std::move(value);
  }
  return std::move(*data);
}

std::expected<JournalWrite, ProjectFileError> write_journal_folder(JournalDir& dir, const ContainerData& data,
                                                                   std::int64_t now) {
  JournalWrite written;
  std::vector<const std::pair<const base::ChunkId, StoredChunk>*> fresh;
  for (const auto& entry : data.chunks) {
    // The kind becomes part of a file name, so all kinds are checked before the first file is
    // written; one bad kind stops the write with the folder unchanged.
    auto kind = check_chunk_kind(entry.second.kind);
    if (!kind) {
      return std::unexpected(std::move(kind.error()));
    }
    // Id and kind together name the file, so the same content under another kind counts as new.
    if (!dir.known.contains({entry.first, entry.second.kind})) {
      fresh.push_back(&entry);
    }
  }
  std::vector<std::optional<ProjectFileError>> failures = write_chunk_files(dir, fresh);
  std::optional<ProjectFileError> first_failure;
  for (std::size_t i = 0; i < fresh.size(); ++i) {
    if (failures[i]) {
      // The loop goes on after a failure so that the chunks that were stored still enter `known`
      // and the next attempt skips them.
      if (!first_failure) first_failure = std::move(failures[i]);
      continue;
    }
    const auto& [id, chunk] = *fresh[i];
    dir.known.emplace(id, chunk.kind);
    ++written.chunk_files;
    written.bytes += chunk.bytes ? chunk.bytes->size() : 0;
  }
  if (first_failure) {
    return std::unexpected(std::move(*first_failure));
  }

  auto manifest = build_part_table(data, now);
  if (!manifest) {
    return std::unexpected(std::move(manifest.error()));
  }
  Json parts = Json::object();
  for (const auto& [name, value] : data.parts) {
    parts[name] = value;
  }
  Json state = Json::object();
  state["manifest"] = manifest_value(*manifest);
  state["document"] = data.document;
  state["parts"] = std::move(parts);
  std::string text;
  if (auto appended = append_json(state, text, false); !appended) {
    return std::unexpected(container_error(std::move(appended.error())));
  }
  const auto* begin = reinterpret_cast<const std::uint8_t*>(text.data());
  if (auto result = write_whole_file(dir.path / kJournalStateName, std::span(begin, text.size())); !result) {
    return std::unexpected(std::move(result.error()));
  }
  written.bytes += text.size();

  // Must follow the replacement of the state file, as the previous one may still name these
  // chunks. The kind is compared too: when an id is now stored under another kind, the file with
  // the old kind goes.
  for (auto it = dir.known.begin(); it != dir.known.end();) {
    const auto chunk = data.chunks.find(it->first);
    if (chunk != data.chunks.end() && chunk->second.kind == it->second) {
      ++it;
      continue;
    }
    std::error_code ignored;
    fs::remove(chunk_file(dir, it->first, it->second), ignored);
    // Forgotten even when the removal failed; should the container name this chunk again, it is
    // written anew over the old file.
    it = dir.known.erase(it);
  }
  return written;
}

}  // namespace sound_app::document
