/*
 * Keeps finished tile images under a byte budget, with a generation counter as the clock for their
 * age. A lookup that hits stamps the entry with the current generation, and an insertion makes
 * room by taking out the entries with the lowest stamps. The byte count must change together with
 * the map, since eviction decides by it alone. Images leave through the result of an insertion or,
 * on clearing, through the pending list.
 */
#include "editor/area/tile_cache.h"

#include <bit>
#include <limits>

namespace sound_app::editor {
namespace {

bool same_owner(const std::weak_ptr<const void>& held, const TileOwner& owner) {
  // Neither side ordering before the other means that both share one control block, which an equal
  // address alone does not prove. A null owner or an expired one matches nothing.
  return owner && !held.expired() && !held.owner_before(owner) && !owner.owner_before(held);
}

std::uint64_t mix(std::uint64_t hash, std::uint64_t word) {
  // The boost-style combination with a 64-bit golden-ratio constant.
  return hash ^ (word + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2));
}

}  // namespace

bool operator==(const TileKey& a, const TileKey& b) {
  return a.source == b.source && a.id == b.id && a.position == b.position && a.offset == b.offset &&
         std::bit_cast<std::uint64_t>(a.zoom) == std::bit_cast<std::uint64_t>(b.zoom) && a.height == b.height &&
         a.colour == b.colour && std::bit_cast<std::uint32_t>(a.gain) == std::bit_cast<std::uint32_t>(b.gain) &&
         a.channel == b.channel;
}

std::size_t TileKeyHash::operator()(const TileKey& key) const {
  std::uint64_t hash = 0;
  // Hashes the same bits that operator== compares, so equal keys get equal hashes; a field added
  // to one must be added to the other.
  for (const std::uint64_t word : {key.source, key.id, key.position, key.offset, std::bit_cast<std::uint64_t>(key.zoom),
                                   std::uint64_t{key.height}, std::uint64_t{key.colour},
                                   std::uint64_t{std::bit_cast<std::uint32_t>(key.gain)}, std::uint64_t{key.channel}}) {
    hash = mix(hash, word);
  }
  return static_cast<std::size_t>(hash);
}

std::optional<ui::Image> TileCache::lookup(const TileKey& key, const TileOwner& owner) {
  ++generation;
  const auto found = entries.find(key);
  // An entry whose owner does not match stays in the map with its old stamp and still counts in
  // the budget, until it is replaced, evicted or cleared.
  if (found == entries.end() || !same_owner(found->second.owner, owner)) return std::nullopt;
  found->second.stamp = generation;
  return found->second.image;
}

std::vector<ui::Image> TileCache::insert(const TileKey& key, ui::Image image, std::uint64_t size,
                                         const TileOwner& owner) {
  ++generation;
  std::vector<ui::Image> removed;
  const auto take_out = [&](auto at) {
    used_bytes -= at->second.size;
    removed.push_back(std::move(at->second.image));
    entries.erase(at);
  };
  // The old tile of the same key goes first, so its bytes are not counted beside the new ones and
  // emplace below finds the key free.
  if (const auto same = entries.find(key); same != entries.end()) take_out(same);
  // With a limit of 100, 90 used and a new tile of 30, tiles leave until at most 70 remain. The
  // empty test ends the loop for a tile that can never fit.
  while (used_bytes + size > byte_limit && !entries.empty()) {
    auto oldest = entries.begin();
    for (auto at = entries.begin(); at != entries.end(); ++at) {
      if (at->second.stamp < oldest->second.stamp) oldest = at;
    }
    take_out(oldest);
  }
  used_bytes += size;
  entries.emplace(key, TileCacheEntry{key, std::move(image), size, generation, owner});
  return removed;
}

void TileCache::clear() {
  for (auto& [key, entry] : entries) pending_release.push_back(std::move(entry.image));
  entries.clear();
  used_bytes = 0;
}

}  // namespace sound_app::editor
