#pragma once

// A Document as the value stored in "document.json" together with the chunks
// that value names, and back.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/chunk_id.h"
#include "base/json/error.h"
#include "document/container_data.h"
#include "document/document.h"
#include "session/document_error.h"

namespace sound_app::document {

using session::DocumentError;

inline constexpr std::uint64_t kBlockFrames = 262144;
inline constexpr std::size_t kMaxPictureBytes = 8388608;
inline constexpr std::size_t kMaxTagChars = 16384;

// The metadata a caller stores with set_document_tags.
struct TagSet {
  std::string title;
  std::string artist;
  std::string album;
  std::string comment;
  std::optional<audio::Picture> picture;
};

// The container to save: the carried state copied through, the document value,
// and exactly the chunks that value names. A session whose media paths are not
// UTF-8 cannot be stored and is refused, so no value without its body is saved.
[[nodiscard]] std::expected<ContainerData, base::json::Error> document_to_value(
    const Document& document, const CarriedContainer& carried);

// Reads the document value against its chunks; the first failing check is the
// error. `data` is not changed.
[[nodiscard]] std::expected<Document, DocumentError> document_from_value(const ContainerData& data);

// Upgrades the bare session object of a format-1 container in place to
// {"kind": "session", "session": …}. A value that is not an object is left null.
[[nodiscard]] std::expected<void, std::string> wrap_session_value(Json& value);

// The text of one tag ("title", "artist", "album" or "comment"), empty when absent.
std::string tag_text(const Json& metadata, std::string_view key);

void set_document_tags(Document& document, const TagSet& tags);

// Adds the bytes under their id unless the table holds that id already.
base::ChunkId store_chunk(ChunkTable& chunks, std::string kind, Bytes bytes);
// The same for bytes whose id is known already.
void store_chunk(ChunkTable& chunks, const base::ChunkId& id, std::string kind, Bytes bytes);

// A JSON text of exactly 64 lower-case hexadecimal digits.
[[nodiscard]] base::json::Result<base::ChunkId> parse_chunk_id(const Json& value);

// The markers of a single file, cut and clamped to the file, sorted by start.
[[nodiscard]] std::expected<std::vector<session::Marker>, DocumentError> read_file_markers(
    const Json* markers, std::uint64_t frames);

}  // namespace sound_app::document
