/*
 * Rebuilds a tab from a journal folder, with limits applied before and after the chunk files are
 * loaded. The state file is parsed into a manifest, a document and parts; gather_contents turns
 * these back into bytes and adds the chunk files, and the result goes through verify_container.
 * read_journal then takes the "carried" member out of the verified document before decoding the
 * rest into the tab's document. A failure in the state file, a chunk file or the document ends the
 * read with an error, while unusable "carried" data is dropped and the read goes on.
 */
#include "document/journal/read_journal.h"

#include <fmt/format.h>
#include <oneapi/tbb/parallel_for.h>

#include <limits>
#include <system_error>
#include <variant>

#include "base/fill_placeholders.h"
#include "base/hex_text.h"
#include "base/json/parse.h"
#include "base/json/record.h"
#include "base/log.h"
#include "base/read_file_limited.h"
#include "base/utf8_chars.h"
#include "document/document_value.h"
#include "document/journal/journal_folder.h"
#include "document/session_file/container_manifest.h"
#include "document/session_file/entry_name.h"
#include "document/session_file/json_text.h"
#include "document/session_file/open_session_file.h"
#include "texts/lookup.h"

namespace sound_app::document {

namespace fs = std::filesystem;
namespace json = base::json;

namespace {

constexpr std::string_view kLogTarget = "sound_app::document";

struct JournalState {
  ContainerManifest manifest;
  Json document;
  std::map<std::string, Json> parts;
};

// Keeps a size limit apart from an input or output failure, so that the caller can report them
// differently. std::get throws on any alternative not tested before it, so another kind of read
// error needs its own branch here.
ProjectFileError from_read_error(base::ReadLimitedError error) {
  if (auto* limit = std::get_if<base::FileLimitError>(&error)) {
    return ProjectFileError::limit(std::move(limit->text));
  }
  return ProjectFileError(std::move(std::get<base::IoError>(error)));
}

ProjectFileError state_error(const json::Error& error) {
  return container_error(fmt::format("journal state: {}", error.text()));
}

// Reads the state in two stages, JSON syntax and then the record's fields, and both report through
// state_error. A missing "manifest" or "document" is an error, while missing "parts" leave the map
// empty.
std::expected<JournalState, ProjectFileError> parse_state(std::string_view text) {
  auto value = json::parse(text);
  if (!value) {
    return std::unexpected(state_error(value.error()));
  }
  JournalState state;
  auto read = json::RecordReader("State")
                  .required("manifest", json::into(state.manifest, manifest_from_value))
                  .required("document", [&state](const Json& field) -> json::Result<void> {
                    // Any JSON type is accepted here; the document's shape is examined only after
                    // the container has been verified.
                    state.document = field;
                    return {};
                  })
                  .optional("parts", json::into(state.parts, read_parts_map))
                  .read(*value);
  if (!read) {
    return std::unexpected(state_error(read.error()));
  }
  return state;
}

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// Serialises the parsed values again because verification works on the bytes of a container's
// entries, not on JSON values. The first bad name, id, kind or file fails the whole read; nothing
// is skipped.
std::expected<ContainerContents, ProjectFileError> gather_contents(const fs::path& folder, JournalState state) {
  ContainerContents contents;
  std::string manifest_text;
  if (auto written = manifest_to_json(state.manifest, manifest_text); !written) {
    return std::unexpected(container_error(std::move(written.error())));
  }
  contents.manifest = bytes_of(manifest_text);
  auto document_text = json_to_string(state.document);
  if (!document_text) {
    return std::unexpected(std::move(document_text.error()));
  }
  contents.document = bytes_of(*document_text);
  for (const auto& [name, value] : state.parts) {
    if (!is_valid_part_name(name)) {
      return std::unexpected(container_error(fmt::format("part name \"{}\"", name)));
    }
    auto text = json_to_string(value);
    if (!text) {
      return std::unexpected(std::move(text.error()));
    }
    contents.parts.emplace(name, bytes_of(*text));
  }

  // Every chunk file is named and measured, in the manifest's order, before any is read;
  // then they are read on all cores, and the first failure in that order decides.
  struct ChunkFile {
    base::ChunkId id;
    std::string kind;
    fs::path path;
    // Starts as an empty byte vector, which counts as success, until the parallel read stores its
    // result.
    std::expected<std::vector<std::uint8_t>, base::ReadLimitedError> bytes;
  };
  std::vector<ChunkFile> files;
  files.reserve(state.manifest.chunks.size());
  std::uint64_t total = 0;
  for (const auto& [id_text, info] : state.manifest.chunks) {
    // The text must be 64 lower-case hexadecimal digits before it becomes part of a file name, so
    // an id cannot bring a path separator or ".." into the path below.
    const std::optional<base::ChunkId> id = base::is_lower_hex_text(id_text, 64) ? chunk_id_from_hex(id_text) : std::nullopt;
    if (!id) {
      return std::unexpected(container_error(fmt::format("chunk id \"{}\"", id_text)));
    }
    auto kind = check_chunk_kind(info.kind);
    if (!kind) {
      return std::unexpected(std::move(kind.error()));
    }
    fs::path path = folder / kJournalChunksName / fmt::format("{}.{}", id_text, *kind);
    std::error_code error;
    // A size that cannot be had is passed over here, because reading the same path later reports
    // the failure. Sizes that are known can already stop an oversized journal before its chunks
    // take up memory.
    if (const std::uintmax_t size = fs::file_size(path, error); !error) {
      if (auto added = add_chunk_bytes(total, size); !added) {
        return std::unexpected(std::move(added.error()));
      }
    }
    files.push_back({*id, std::move(*kind), std::move(path), {}});
  }
  // Each iteration writes only the element at its own index and the vector is not resized
  // meanwhile, so the tasks need no lock. Errors are stored rather than returned, to be looked at
  // in order afterwards.
  tbb::parallel_for(std::size_t{0}, files.size(), [&files](std::size_t index) {
    files[index].bytes = base::read_file_limited(files[index].path, JournalLimits::kChunk);
  });
  // Counted afresh from the bytes really read, since a file may have changed after it was measured
  // or had no size to add.
  total = 0;
  for (ChunkFile& file : files) {
    if (!file.bytes) {
      return std::unexpected(from_read_error(std::move(file.bytes.error())));
    }
    if (auto added = add_chunk_bytes(total, file.bytes->size()); !added) {
      return std::unexpected(std::move(added.error()));
    }
    contents.chunks.emplace(file.id, RawChunk{std::move(file.kind), std::move(*file.bytes)});
  }
  return contents;
}

// Gives an empty text when the tags are no object, the key is missing or its value is no string.
// The cut is made by characters, not bytes, so a multi-byte UTF-8 character is not split.
std::string tag_of(const Json& tags, std::string_view key) {
  if (!tags.is_object()) {
    return {};
  }
  const auto found = tags.find(key);
  if (found == tags.end() || !found->is_string()) {
    return {};
  }
  return std::string(base::first_chars(found->get_ref<const std::string&>(), kMaxTagChars));
}

// Accepts just the two ids compared below, in exactly this case, and packs them with the first
// character in the lowest byte: "bext" (62 65 78 74) becomes 0x74786562. The casts through
// unsigned char keep a signed char from spreading its sign into the upper bits.
std::optional<std::uint32_t> carried_id(const Json& id) {
  if (!id.is_string()) {
    return std::nullopt;
  }
  const std::string& text = id.get_ref<const std::string&>();
  if (text != "bext" && text != "iXML") {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(text[3])) << 24;
}

}  // namespace

std::expected<void, ProjectFileError> add_chunk_bytes(std::uint64_t& total, std::uint64_t size) {
  // Compares with the room left instead of adding first, as an unsigned sum would wrap round to a
  // small number and pass the limit. With 10 bytes of room and a size of 20, the total becomes the
  // largest value and fails below. A total of exactly kTotal still passes.
  total = size > std::numeric_limits<std::uint64_t>::max() - total ? std::numeric_limits<std::uint64_t>::max()
                                                                   : total + size;
  if (total > JournalLimits::kTotal) {
    return std::unexpected(ProjectFileError::limit(fmt::format("{} bytes of chunks", total)));
  }
  return {};
}

std::expected<VerifiedContainer, ProjectFileError> read_journal_container(const fs::path& folder) {
  auto bytes = base::read_file_limited(folder / kJournalStateName, JournalLimits::kState);
  if (!bytes) {
    return std::unexpected(from_read_error(std::move(bytes.error())));
  }
  auto state = parse_state(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  // The parsed state owns its values, so the file's text is released here, before the chunks are
  // loaded, to keep the two from being in memory together.
  bytes->clear();
  bytes->shrink_to_fit();
  if (!state) {
    return std::unexpected(std::move(state.error()));
  }
  // Checked before gather_contents, which touches the disk for each listed chunk.
  if (state->manifest.chunks.size() > JournalLimits::kChunks) {
    return std::unexpected(ProjectFileError::limit(fmt::format("{} chunks", state->manifest.chunks.size())));
  }
  auto contents = gather_contents(folder, std::move(*state));
  if (!contents) {
    return std::unexpected(std::move(contents.error()));
  }
  return verify_container(std::move(*contents), false);
}

CarriedSource take_carried(Json& document, const ChunkTable& chunks) {
  CarriedSource source;
  if (!document.is_object()) {
    return source;
  }
  const auto found = document.find("carried");
  if (found == document.end()) {
    return source;
  }
  // The value must be moved out before the erase, which destroys the member. The key goes even
  // when its value turns out not to be an object, so the document decoder does not meet it.
  const Json carried = std::move(*found);
  document.erase("carried");
  if (!carried.is_object()) {
    return source;
  }
  if (const auto tags = carried.find("tags"); tags != carried.end()) {
    source.tags.title = tag_of(*tags, "title");
    source.tags.artist = tag_of(*tags, "artist");
    source.tags.album = tag_of(*tags, "album");
    source.tags.comment = tag_of(*tags, "comment");
  }
  const auto listed = carried.find("chunks");
  if (listed == carried.end() || !listed->is_array()) {
    return source;
  }
  std::uint64_t total = 0;
  for (const Json& element : *listed) {
    // Counts the chunks accepted so far, so skipped elements do not use up the limit.
    if (source.chunks.size() == JournalLimits::kCarriedChunks) {
      break;
    }
    // Both keys must be present before the lookups below, because operator[] on a constant object
    // may not be used with a missing key.
    if (!element.is_object() || !element.contains("id") || !element.contains("data")) {
      continue;
    }
    const std::optional<std::uint32_t> id = carried_id(element["id"]);
    const Json& data = element["data"];
    const std::optional<base::ChunkId> chunk_id =
        data.is_string() ? chunk_id_from_hex(data.get_ref<const std::string&>()) : std::nullopt;
    if (!id || !chunk_id) {
      continue;
    }
    const auto chunk = chunks.find(*chunk_id);
    if (chunk == chunks.end() || chunk->second.kind != kCarriedChunkKind || !chunk->second.bytes) {
      continue;
    }
    // A chunk that would pass the limit ends the loop, even if a later one would fit: of 10, 7 and
    // 1 MiB only the first is kept. A chunk listed twice counts twice.
    total += chunk->second.bytes->size();
    if (total > JournalLimits::kCarriedBytes) {
      break;
    }
    source.chunks.push_back({*id, *chunk->second.bytes});
  }
  return source;
}

std::expected<DocumentTab, audio::OpenError> read_journal(const fs::path& folder, std::string_view name,
                                                          Instant now) {
  auto verified = read_journal_container(folder);
  if (!verified) {
    return std::unexpected(from_project_error(verified.error()));
  }
  // Must come before document_from_value, which reads the same document and should find it without
  // "carried".
  CarriedSource source = take_carried(verified->data.document, verified->data.chunks);
  auto document = document_from_value(verified->data);
  if (!document) {
    ORV_LOG_INFO(kLogTarget, "a journal does not hold together: {}", document.error().message());
    return std::unexpected(audio::OpenError::damaged());
  }
  // Asked before the document is moved into the tab below.
  const bool single_file = std::holds_alternative<SoundFile>(document->body);
  DocumentTab tab = DocumentTab::new_head(
      std::move(*document), std::nullopt, SaveFormat::unset(),
      ui::fill_placeholders(l10n::texts<l10n::EditorTexts>().recovered_name, {{"name", name}}),
      std::move(verified->data.carried));
  // The source's tags and chunks belong to a single sound file; for another kind of document they
  // are dropped.
  if (single_file) {
    tab.source_tags = std::move(source.tags);
    tab.carried_chunks = std::move(source.chunks);
  }
  tab.first_unsaved_change_at = now;
  tab.last_change_at = now;
  return tab;
}

}  // namespace sound_app::document
