#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/chunk_id.h"
#include "base/json/value.h"

namespace sound_app::document {

// Bytes shared between the document, its history, a save in progress and the
// journal; never changed once made.
using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

inline SharedBytes share_bytes(std::vector<std::uint8_t> bytes) {
  return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

// The bytes, empty for a null buffer.
inline std::span<const std::uint8_t> view_of(const SharedBytes& bytes) {
  return bytes ? std::span<const std::uint8_t>(*bytes) : std::span<const std::uint8_t>();
}

// Equal when both hold the same buffer or equal bytes.
inline bool same_bytes(const SharedBytes& a, const SharedBytes& b) { return a == b || (a && b && *a == *b); }

// One content-addressed chunk of a container: its kind ("f32", "picture", …)
// and its bytes.
struct StoredChunk {
  std::string kind;
  SharedBytes bytes;

  friend bool operator==(const StoredChunk& a, const StoredChunk& b) {
    return a.kind == b.kind && same_bytes(a.bytes, b.bytes);
  }
};

// What a tab keeps of the session file its document was opened from, handed to
// every later save of it. Empty for a new document.
struct CarriedContainer {
  // "created" of the opened file.
  std::optional<std::int64_t> created;
  // The manifest's unknown keys (a JSON object).
  base::json::Value extra = base::json::Value::object();
  // Unknown keys of each chunk's and each part's entry in the manifest, only
  // for those that had any.
  std::map<base::ChunkId, base::json::Value> chunk_extras;
  std::map<std::string, base::json::Value> part_extras;
  // Entries of unknown names, written back unchanged.
  std::map<std::string, SharedBytes> other_entries;
  // (version, min_reader) of an opened file of version 3 or more.
  std::optional<std::pair<std::uint32_t, std::uint32_t>> carried_version;

  friend bool operator==(const CarriedContainer& a, const CarriedContainer& b);
};

// What a save writes and what verification gives back: the carried state, then
// the thumbnail, the document value, the named parts and every chunk that the
// document and the parts refer to.
struct ContainerData : CarriedContainer {
  std::optional<std::vector<std::uint8_t>> thumbnail;
  base::json::Value document;
  std::map<std::string, base::json::Value> parts;
  std::map<base::ChunkId, StoredChunk> chunks;

  CarriedContainer& carried() { return *this; }
  const CarriedContainer& carried() const { return *this; }
};

}  // namespace sound_app::document
