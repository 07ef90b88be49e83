#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/chunk_id.h"
#include "document/container_data.h"
#include "document/session_file/container_manifest.h"
#include "document/session_file/project_file_error.h"

namespace sound_app::document {

// A chunk entry as read: the kind from its name and its bytes.
struct RawChunk {
  std::string kind;
  std::vector<std::uint8_t> bytes;
  bool operator==(const RawChunk&) const = default;
};

// The raw entries a reader gathers before verification.
struct ContainerContents {
  std::optional<std::vector<std::uint8_t>> mimetype;
  std::optional<std::vector<std::uint8_t>> manifest;
  std::optional<std::vector<std::uint8_t>> document;
  std::optional<std::vector<std::uint8_t>> thumbnail;
  std::map<std::string, std::vector<std::uint8_t>> parts;
  std::map<base::ChunkId, RawChunk> chunks;
  std::map<std::string, std::vector<std::uint8_t>> other_entries;
};

struct VerifiedContainer {
  ContainerData data;
  ContainerManifest manifest;
  bool upgraded = false;  // the document was upgraded from format 1
  std::uint32_t version = 0;
};

// The "mimetype" entry's bytes name a session container: NotAContainer without them or with
// another text, WrongFormat for another container kind.
[[nodiscard]] std::expected<void, ProjectFileError> check_type_marker(
    const std::optional<std::vector<std::uint8_t>>& marker);

// Checks gathered entries against their manifest, in a fixed order whose first
// failure decides: the type marker (only when `require_marker`), the manifest
// and its versions, the document, each listed part, each listed chunk (hashed
// again). Entries the manifest does not list are dropped; a format-1 document
// is upgraded.
[[nodiscard]] std::expected<VerifiedContainer, ProjectFileError> verify_container(ContainerContents contents,
                                                                                  bool require_marker);

}  // namespace sound_app::document
