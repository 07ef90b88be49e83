/*
 * Turns the raw entries gathered from an archive into document data, stopping at the first rule
 * that fails. The parsed manifest drives the work: its part and chunk lists are walked and each
 * listed name is looked up among the gathered entries, so a listed entry that is absent is an
 * error. Chunk hashes are computed in parallel before that walk, which then moves the bytes into
 * the result. A version 1 document is upgraded in place once the checks have passed. The type
 * marker check also stands alone, for reading a thumbnail without verifying the rest.
 */
#include "document/session_file/verify_container.h"

#include <fmt/format.h>
#include <oneapi/tbb/parallel_for.h>

#include <memory>
#include <string_view>

#include "base/utf8_lossy.h"
#include "document/document_value.h"
#include "document/session_file/entry_name.h"
#include "document/session_file/json_repeats.h"

namespace sound_app::document {

namespace json = base::json;

namespace {

// The kind sits between these two pieces. The session file writer spells the same form in its own
// format string, so both must change together.
constexpr std::string_view kMarkerPrefix = "application/x-suite-";
constexpr std::string_view kMarkerSuffix = "+zip";

// The view borrows the bytes, so the vector must outlive it.
std::string_view text_of(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}


// The format is compared before the versions, so another kind of container is reported as that and
// not as a version error.
std::expected<ContainerManifest, ProjectFileError> check_manifest(const std::optional<std::vector<std::uint8_t>>& bytes) {
  if (!bytes) {
    return std::unexpected(container_error("no manifest"));
  }
  auto manifest = parse_manifest(text_of(*bytes));
  if (!manifest) {
    return std::unexpected(container_error(fmt::format("manifest: {}", manifest.error().text())));
  }
  if (manifest->format != kContainerKind) {
    return std::unexpected(ProjectFileError::wrong_format(manifest->format, std::string(kContainerKind)));
  }
  // Versions start at 1 and a file must be readable by its own version: version 2 readable from 3
  // is refused here.
  if (manifest->version == 0 || manifest->min_reader == 0 || manifest->min_reader > manifest->version) {
    return std::unexpected(
        container_error(fmt::format("version {} readable from {}", manifest->version, manifest->min_reader)));
  }
  // Only the lowest reader version decides. A file of a newer version still opens when it declares
  // itself readable by this reader.
  if (manifest->min_reader > kReaderVersion) {
    return std::unexpected(ProjectFileError::too_new(manifest->min_reader));
  }
  return std::move(*manifest);
}

bool has_members(const json::Value& extra) { return extra.is_object() && !extra.empty(); }


// The content id of every gathered chunk, hashed on all cores: hashing is most of what
// verifying a long recording costs.
std::map<base::ChunkId, base::ChunkId> content_ids_of(const std::map<base::ChunkId, RawChunk>& chunks) {
  // The flat list gives the parallel loop an index, which a map lacks. Its pointers lead into
  // `chunks`, which must not change while the loop runs.
  std::vector<std::pair<base::ChunkId, const RawChunk*>> entries;
  entries.reserve(chunks.size());
  for (const auto& [id, chunk] : chunks) entries.emplace_back(id, &chunk);
  std::vector<base::ChunkId> hashes(entries.size());
  // Each task writes just its own slot of a vector sized beforehand, so no lock is needed.
  tbb::parallel_for(std::size_t{0}, entries.size(),
                    [&](std::size_t index) { hashes[index] = chunk_id_of(entries[index].second->bytes); });
  std::map<base::ChunkId, base::ChunkId> ids;
  for (std::size_t index = 0; index < entries.size(); ++index) ids.emplace_hint(ids.end(), entries[index].first, hashes[index]);
  return ids;
}

}  // namespace

std::expected<void, ProjectFileError> check_type_marker(const std::optional<std::vector<std::uint8_t>>& marker) {
  if (!marker) {
    return std::unexpected(ProjectFileError::not_a_container());
  }
  const std::string_view text = text_of(*marker);
  // Lossy decoding alters malformed UTF-8, so a difference means the bytes were not valid text.
  // The length test keeps the subtraction below from wrapping.
  if (base::utf8_lossy(text) != text || text.size() < kMarkerPrefix.size() + kMarkerSuffix.size() ||
      !text.starts_with(kMarkerPrefix) || !text.ends_with(kMarkerSuffix)) {
    return std::unexpected(ProjectFileError::not_a_container());
  }
  // The prefix takes 20 bytes and the suffix 4, so a marker of 30 bytes leaves a kind of 6.
  const std::string_view kind =
      text.substr(kMarkerPrefix.size(), text.size() - kMarkerPrefix.size() - kMarkerSuffix.size());
  // The thumbnail reader depends on this being a separate error: it goes on after a wrong format
  // but gives up on the other refusals.
  if (kind != kContainerKind) {
    return std::unexpected(ProjectFileError::wrong_format(std::string(kind), std::string(kContainerKind)));
  }
  return {};
}

std::expected<VerifiedContainer, ProjectFileError> verify_container(ContainerContents contents, bool require_marker) {
  if (require_marker) {
    if (auto marker = check_type_marker(contents.mimetype); !marker) {
      return std::unexpected(std::move(marker.error()));
    }
  }
  auto manifest = check_manifest(contents.manifest);
  if (!manifest) {
    return std::unexpected(std::move(manifest.error()));
  }

  VerifiedContainer verified;
  ContainerData& data = verified.data;
  if (!contents.document) {
    return std::unexpected(container_error("no document"));
  }
  auto document = parse_allowing_repeats(text_of(*contents.document), no_unrepeatable_keys);
  if (!document) {
    return std::unexpected(container_error(fmt::format("document: {}", document.error().text())));
  }
  data.document = std::move(*document);

  for (const auto& [name, info] : manifest->parts) {
    const auto entry = contents.parts.find(name);
    if (entry == contents.parts.end()) {
      return std::unexpected(container_error(fmt::format("part {} is missing", name)));
    }
    auto value = parse_allowing_repeats(text_of(entry->second), no_unrepeatable_keys);
    if (!value) {
      return std::unexpected(container_error(fmt::format("part {}: {}", name, value.error().text())));
    }
    data.parts.emplace(name, std::move(*value));
  }
  for (const auto& [name, info] : manifest->parts) {
    if (has_members(info.extra)) {
      data.carried.part_extras.emplace(name, info.extra);
    }
  }

  // This must run before the loop below moves the bytes out. It covers every gathered chunk,
  // listed or not, so the `at` lookup in the loop finds each chunk that `find` found.
  const std::map<base::ChunkId, base::ChunkId> content_ids = content_ids_of(contents.chunks);
  for (const auto& [id_text, info] : manifest->chunks) {
    const std::optional<base::ChunkId> id = chunk_id_from_hex(id_text);
    if (!id) {
      return std::unexpected(container_error(fmt::format("chunk id {}", id_text)));
    }
    const auto entry = contents.chunks.find(*id);
    if (entry == contents.chunks.end()) {
      return std::unexpected(container_error(fmt::format("chunk {} is missing", id_text)));
    }
    RawChunk& chunk = entry->second;
    if (chunk.kind != info.kind || chunk.bytes.size() != info.size) {
      return std::unexpected(container_error(fmt::format("chunk {} is not what the manifest says", id_text)));
    }
    if (content_ids.at(*id) != *id) {
      return std::unexpected(container_error(fmt::format("chunk {} does not match its content", id_text)));
    }
    data.chunks.emplace(*id, StoredChunk{info.kind, std::make_shared<const Bytes>(std::move(chunk.bytes))});
    if (has_members(info.extra)) {
      data.carried.chunk_extras.emplace(*id, info.extra);
    }
  }

  // A listed thumbnail that was not gathered is no error; the data then simply has none.
  if (manifest->thumbnail) {
    data.thumbnail = std::move(contents.thumbnail);
  }
  data.carried.other_entries = std::move(contents.other_entries);

  if (manifest->version == 1) {
    if (auto upgraded = wrap_session_value(data.document); !upgraded) {
      return std::unexpected(ProjectFileError::migration(1, std::move(upgraded.error())));
    }
    verified.upgraded = true;
  }

  data.carried.created = manifest->created;
  data.carried.extra = manifest->extra;
  // Version 3 readable from 2 is carried as the pair (3, 2); versions 1 and 2 leave it unset.
  if (manifest->version >= 3) {
    data.carried.carried_version = std::pair(manifest->version, manifest->min_reader);
  }
  verified.version = manifest->version;
  // The manifest is moved last because the lines above still read from it.
  verified.manifest = std::move(*manifest);
  return verified;
}

}  // namespace sound_app::document
