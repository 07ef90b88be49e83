/*
 * Compares two carried container states field by field; other_entries is walked pairwise in key
 * order so that its byte buffers can go through same_bytes, and different entry counts mean
 * unequal.
 */
#include "document/container_data.h"

#include <algorithm>

namespace sound_app::document {

bool operator==(const CarriedContainer& a, const CarriedContainer& b) {
  return a.created == b.created && a.extra == b.extra && a.chunk_extras == b.chunk_extras &&
         a.part_extras == b.part_extras && a.carried_version == b.carried_version &&
         std::equal(a.other_entries.begin(), a.other_entries.end(), b.other_entries.begin(), b.other_entries.end(),
                    [](const auto& x, const auto& y) { return x.first == y.first && same_bytes(x.second, y.second); });
}

}  // namespace sound_app::document
