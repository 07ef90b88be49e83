#pragma once

// Equality of container records for tests: chunks by kind and bytes.

#include "document/container_data.h"

namespace sound_app::document {

inline bool operator==(const StoredChunk& a, const StoredChunk& b) {
  return a.kind == b.kind && (a.bytes == b.bytes || (a.bytes && b.bytes && *a.bytes == *b.bytes));
}

inline bool operator==(const CarriedContainer& a, const CarriedContainer& b) {
  return a.created == b.created && a.extra == b.extra && a.chunk_extras == b.chunk_extras &&
         a.part_extras == b.part_extras && a.other_entries == b.other_entries &&
         a.carried_version == b.carried_version;
}

}  // namespace sound_app::document
