/*
 * Puts chunks into a chunk table under an id derived from their bytes, and reads such ids back
 * from their hexadecimal text.
 */
#include <algorithm>

#include "base/json/json.h"
#include "document/document_value.h"

namespace sound_app::document {

base::ChunkId store_chunk(ChunkTable& chunks, std::string kind, Bytes bytes) {
  const base::ChunkId id = base::ChunkId::of(bytes);
  store_chunk(chunks, id, std::move(kind), std::move(bytes));
  return id;
}

// An id already in the table is left as it is and the new bytes are dropped, so identical blocks
// of audio share one entry.
void store_chunk(ChunkTable& chunks, const base::ChunkId& id, std::string kind, Bytes bytes) {
  if (!chunks.contains(id)) {
    chunks.emplace(id, StoredChunk{std::move(kind), std::make_shared<const Bytes>(std::move(bytes))});
  }
}

base::json::Result<base::ChunkId> parse_chunk_id(const Json& value) {
  auto text = base::json::read_string(value);
  if (!text) return std::unexpected(std::move(text.error()));
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;  // upper case too: ids are written in lower case only
  };
  base::ChunkId id;
  // The length check keeps both digit reads below in bounds; a pair such as "3f" then gives 3 * 16
  // + 15 = 63.
  if (text->size() != 2 * id.bytes.size()) {
    return std::unexpected(base::json::Error{"not a chunk id"});
  }
  for (std::size_t i = 0; i < id.bytes.size(); ++i) {
    const int high = digit((*text)[2 * i]);
    const int low = digit((*text)[2 * i + 1]);
    if (high < 0 || low < 0) return std::unexpected(base::json::Error{"not a chunk id"});
    id.bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return id;
}

}  // namespace sound_app::document
