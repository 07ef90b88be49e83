#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/chunk_id.h"
#include "document/session_file/project_file_error.h"

namespace sound_app::document {

// What an entry of a session file (or a chunk file of a journal) is, by its name.
struct MimetypeEntry {
  bool operator==(const MimetypeEntry&) const = default;
};
struct ManifestEntry {
  bool operator==(const ManifestEntry&) const = default;
};
struct DocumentEntry {
  bool operator==(const DocumentEntry&) const = default;
};
struct ThumbnailEntry {
  bool operator==(const ThumbnailEntry&) const = default;
};
struct PartEntry {
  std::string name;
  bool operator==(const PartEntry&) const = default;
};
struct ChunkEntry {
  std::string kind;
  base::ChunkId id;
  bool operator==(const ChunkEntry&) const = default;
};
struct OtherEntry {
  std::string name;
  bool operator==(const OtherEntry&) const = default;
};
struct FolderEntry {
  bool operator==(const FolderEntry&) const = default;
};

using ContainerEntry = std::variant<MimetypeEntry, ManifestEntry, DocumentEntry, ThumbnailEntry, PartEntry,
                                    ChunkEntry, OtherEntry, FolderEntry>;

inline constexpr std::string_view kMimetypeName = "mimetype";
inline constexpr std::string_view kManifestName = "manifest.json";
inline constexpr std::string_view kDocumentName = "document.json";
inline constexpr std::string_view kThumbnailName = "thumbnail.png";

// Classifies an entry name; refusals are Damaged "entry name {}", "part name {}",
// "chunk name {}" or "bad chunk kind {}".
[[nodiscard]] std::expected<ContainerEntry, ProjectFileError> classify_entry_name(std::string_view name);

// 1 to 16 characters of a-z and 0-9; else Damaged "bad chunk kind {}".
[[nodiscard]] std::expected<std::string, ProjectFileError> check_chunk_kind(std::string_view kind);

// 1 to 64 characters of a-z, 0-9, "_" and "-".
bool is_valid_part_name(std::string_view name);

inline base::ChunkId chunk_id_of(std::span<const std::uint8_t> bytes) { return base::ChunkId::of(bytes); }
inline std::string chunk_id_to_hex(const base::ChunkId& id) { return base::chunk_id_text(id); }
// Exactly 64 lower-case hexadecimal digits; anything else gives nothing.
std::optional<base::ChunkId> chunk_id_from_hex(std::string_view text);

}  // namespace sound_app::document
