#pragma once

// The editor's one byte-budgeted cache of waveform tile images, shared by both document areas.
// A tile is never changed in place: its key holds everything that decides its pixels, so a
// change asks for another key and the stale tile ages out by its stamp.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "editor/area/tile_image.h"
#include "ui/image.h"

namespace sound_app::editor {

// The identity of one tile image. The two floats compare by their bits, so -0.0 and 0.0, or
// two NaNs with other bits, are other keys.
struct TileKey {
  std::uint64_t source = 0;    // the address of the shared samples, compared only
  std::uint64_t id = 0;        // a file's document revision, a clip's media id
  std::uint64_t position = 0;  // the tile index along the source
  std::uint64_t offset = 0;    // a clip's offset into its media; 0 for a file
  double zoom = 0.0;           // source frames per pixel column
  std::uint32_t height = 0;
  std::uint32_t colour = 0;  // red in bits 0-7, green 8-15, blue 16-23, alpha 24-31
  float gain = 1.0f;
  std::uint16_t channel = 0;  // kOverviewChannel for a file's overview strip

  friend bool operator==(const TileKey& a, const TileKey& b);
};

inline constexpr std::uint16_t kOverviewChannel = 99;

struct TileKeyHash {
  std::size_t operator()(const TileKey& key) const;
};

// What a tile was computed from: a hit needs the same living owner, because the address in the
// key may have been reused by other samples once the first were freed.
using TileOwner = std::shared_ptr<const void>;

struct TileCacheEntry {
  TileKey key;
  ui::Image image;
  std::uint64_t size = 0;   // bytes of the image's pixels
  std::uint64_t stamp = 0;  // the generation of the tile's last use
  std::weak_ptr<const void> owner;
};

struct TileCache {
  static constexpr std::size_t kDefaultByteLimit = 96u * 1024u * 1024u;

  // Images the cache let go of, which the renderer frees after the next painted frame.
  std::vector<TileImage> pending_release;
  std::unordered_map<TileKey, TileCacheEntry, TileKeyHash> entries;
  std::size_t byte_limit = kDefaultByteLimit;
  std::size_t used_bytes = 0;
  std::uint64_t generation = 0;  // grows at every lookup and insertion

  // The tile of `key` computed from `owner`, which counts as its last use.
  std::optional<ui::Image> lookup(const TileKey& key, const TileOwner& owner);
  // Stores the tile, replacing one of the same key, and evicts the least recently used tiles
  // while the budget is exceeded; a tile larger than the budget empties the cache and is kept.
  // Returns the images it let go of, in order.
  [[nodiscard]] std::vector<ui::Image> insert(const TileKey& key, ui::Image image, std::uint64_t size,
                                              const TileOwner& owner);
  // Moves every image to `pending_release`; the generation stays.
  void clear();
};

}  // namespace sound_app::editor
