#pragma once

// What a session file or a journal stores for one document: the document value,
// its content-addressed chunks, and the container state that a tab carries from
// the file it was opened from to every later save of it.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/chunk_id.h"
#include "session/extra.h"

namespace sound_app::document {

using session::Json;

using Bytes = std::vector<std::uint8_t>;
using SharedBytes = std::shared_ptr<const Bytes>;

struct StoredChunk {
  std::string kind;  // "f32", "picture", …
  SharedBytes bytes;
};

// Ordered by the id's bytes.
using ChunkTable = std::map<base::ChunkId, StoredChunk>;

// The state of the opened container that a save writes back unchanged.
struct CarriedContainer {
  std::optional<std::int64_t> created;
  Json extra = Json::object();  // unknown manifest keys
  std::map<base::ChunkId, Json> chunk_extras;
  std::map<std::string, Json> part_extras;
  std::map<std::string, Bytes> other_entries;
  std::optional<std::pair<std::uint32_t, std::uint32_t>> carried_version;  // version, min_reader
};

struct ContainerData {
  CarriedContainer carried;
  std::optional<Bytes> thumbnail;
  Json document;
  std::map<std::string, Json> parts;
  ChunkTable chunks;
};

}  // namespace sound_app::document
