/*
 * Checks the cache of drawn tiles: how keys are told apart, which images go when the byte budget
 * is full, and when a held tile may be given out. Insertions and lookups stamp their entry from
 * one rising generation counter, and eviction takes the lowest stamps first. Images pushed out by
 * an insertion are returned to the caller, while clearing puts them on the cache's own release
 * list. A hit needs an equal key and also the same owner, still alive, that the tile was inserted
 * with.
 */
#include "editor/area/tile_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace sound_app::editor {
namespace {

// One row of zeroed pixels, four bytes each. The size that counts against the budget is passed to
// the cache separately, so it need not agree with the image.
ui::Image image_of(std::uint32_t width = 1) {
  return ui::Image::from_premultiplied_bgra(width, 1, ui::PixelBytes(std::size_t{width} * 4, 0)).value();
}

// Keys from here differ in their position alone.
TileKey key_at(std::uint64_t position) { return {.source = 1, .id = 1, .position = position, .zoom = 64.0, .height = 100}; }

struct TileCacheTest : ::testing::Test {
  // Inserts and keeps what the cache let go of.
  void put(const TileKey& key, const ui::Image& image, std::uint64_t size) {
    // Gathers the images in the order they are let go, which the eviction tests compare.
    for (ui::Image& gone : cache.insert(key, image, size, owner)) released.push_back(gone);
  }
  TileCache cache;
  // Held for the whole test, because tiles stop hitting once their owner is gone.
  TileOwner owner = std::make_shared<int>(0);
  std::vector<ui::Image> released;
};

TEST(TileKeyTest, EveryFieldTellsKeysApartAndFloatsCompareByBits) {
  const TileKey base{.source = 1, .id = 2, .position = 3, .offset = 4, .zoom = 5.0, .height = 6, .colour = 7,
                     .gain = 1.0f, .channel = 8};
  struct Row {
    const char* field;
    TileKey key;
  };
  // Changes one field of a copy, so each row differs from the base in that field and nothing else.
  auto with = [&](auto change) {
    TileKey k = base;
    change(k);
    return k;
  };
  const Row rows[] = {
      {"source", with([](TileKey& k) { k.source = 9; })},
      {"id", with([](TileKey& k) { k.id = 9; })},
      {"position", with([](TileKey& k) { k.position = 9; })},
      {"offset", with([](TileKey& k) { k.offset = 9; })},
      {"zoom", with([](TileKey& k) { k.zoom = 5.5; })},
      {"height", with([](TileKey& k) { k.height = 9; })},
      {"colour", with([](TileKey& k) { k.colour = 9; })},
      {"gain", with([](TileKey& k) { k.gain = 0.5f; })},
      {"channel", with([](TileKey& k) { k.channel = kOverviewChannel; })},
  };
  const TileKeyHash hash;
  for (const Row& row : rows) {
    EXPECT_FALSE(row.key == base) << row.field;
    // Unequal keys may in general share a hash. These values must not, which shows that each field
    // takes part in it.
    EXPECT_NE(hash(row.key), hash(base)) << row.field;
  }
  EXPECT_TRUE(with([](TileKey&) {}) == base);

  // -0.0 and 0.0, and NaNs of other bits, are other keys; a NaN equals its own bits.
  const TileKey plus_zero = with([](TileKey& k) { k.zoom = 0.0; });
  const TileKey minus_zero = with([](TileKey& k) { k.zoom = -0.0; });
  EXPECT_FALSE(plus_zero == minus_zero);
  const TileKey quiet_nan = with([](TileKey& k) { k.gain = std::bit_cast<float>(0x7fc00000u); });
  const TileKey other_nan = with([](TileKey& k) { k.gain = std::bit_cast<float>(0x7fc00001u); });
  EXPECT_TRUE(quiet_nan == quiet_nan);
  EXPECT_FALSE(quiet_nan == other_nan);
  EXPECT_NE(hash(quiet_nan), hash(other_nan));
}

// A clip's offset has its own field: the old position word (offset × 2^20) XOR index made
// offset 0 at index 2^20 and offset 1 at index 0 one key.
TEST(TileKeyTest, AClipsOffsetAndTileIndexDoNotCollide) {
  const TileKey far_tile{.source = 1, .id = 1, .position = std::uint64_t{1} << 20, .offset = 0};
  const TileKey offset_tile{.source = 1, .id = 1, .position = 0, .offset = 1};
  EXPECT_FALSE(far_tile == offset_tile);
  TileCache cache;
  // Both lookups use the same owner, so the keys alone decide which of them hits.
  const TileOwner owner = std::make_shared<int>(0);
  (void)cache.insert(far_tile, image_of(), 4, owner);
  EXPECT_FALSE(cache.lookup(offset_tile, owner));
  EXPECT_TRUE(cache.lookup(far_tile, owner));
}

TEST_F(TileCacheTest, StartsEmptyAtItsBudget) {
  // The budget is 96 × 1,048,576 bytes, or 96 MiB.
  EXPECT_EQ(cache.byte_limit, 100'663'296u);
  EXPECT_EQ(TileCache::kDefaultByteLimit, 100'663'296u);
  EXPECT_EQ(cache.used_bytes, 0u);
  EXPECT_EQ(cache.generation, 0u);
}

TEST_F(TileCacheTest, EveryLookupAndInsertionTakesANewGeneration) {
  // A miss takes a generation as well, so the two insertions that follow are stamped 2 and 3.
  EXPECT_FALSE(cache.lookup(key_at(0), owner));
  EXPECT_EQ(cache.generation, 1u);
  put(key_at(0), image_of(), 4);
  put(key_at(1), image_of(), 4);
  EXPECT_EQ(cache.generation, 3u);
  EXPECT_EQ(cache.entries.at(key_at(0)).stamp, 2u);
  EXPECT_EQ(cache.entries.at(key_at(1)).stamp, 3u);
  // The hit renews the entry's stamp from 2 to 4, which now makes it newer than key 1.
  EXPECT_TRUE(cache.lookup(key_at(0), owner));
  EXPECT_EQ(cache.entries.at(key_at(0)).stamp, 4u);
  EXPECT_EQ(cache.entries.at(key_at(0)).size, 4u);
  EXPECT_EQ(cache.entries.at(key_at(0)).key, key_at(0));
}

TEST_F(TileCacheTest, InsertingUnderAHeldKeyReplacesItAndCountsItsSizeOnce) {
  const ui::Image first = image_of();
  const ui::Image second = image_of(2);
  put(key_at(0), first, 4);
  // The old 4 bytes are taken off before the new 8 are added. Counting both would leave 12 and use
  // up the budget with images no longer held.
  put(key_at(0), second, 8);
  EXPECT_EQ(released, std::vector<ui::Image>{first});
  EXPECT_EQ(cache.used_bytes, 8u);
  EXPECT_EQ(cache.entries.size(), 1u);
  EXPECT_EQ(*cache.lookup(key_at(0), owner), second);
}

TEST_F(TileCacheTest, AFullBudgetEvictsTheLeastRecentlyUsedFirst) {
  cache.byte_limit = 12;
  const ui::Image a = image_of(), b = image_of(), c = image_of(), d = image_of();
  put(key_at(0), a, 4);
  put(key_at(1), b, 4);
  put(key_at(2), c, 4);
  ASSERT_TRUE(cache.lookup(key_at(0), owner));  // 0 is now newer than 1 and 2
  put(key_at(3), d, 4);
  EXPECT_EQ(released, std::vector<ui::Image>{b});
  // After the lookup the order from oldest is 2, 0, 3. Eight more bytes on top of 12 mean that 2
  // and 0 must go, leaving 4 + 8 = 12. A total equal to the limit is allowed.
  put(key_at(4), image_of(), 8);
  EXPECT_EQ(released, (std::vector<ui::Image>{b, c, a}));
  EXPECT_EQ(cache.used_bytes, 12u);
  EXPECT_TRUE(cache.lookup(key_at(3), owner));
  EXPECT_TRUE(cache.lookup(key_at(4), owner));
}

TEST_F(TileCacheTest, ATileLargerThanTheBudgetEmptiesTheCacheAndIsKeptUntilTheNextInsertion) {
  const ui::Image small = image_of(), huge = image_of();
  put(key_at(0), small, 4);
  // The size given is one byte over the whole budget, although the image is a single pixel.
  // Evicting everything else cannot make it fit, and it is kept all the same so that it can be
  // drawn.
  put(key_at(1), huge, TileCache::kDefaultByteLimit + 1);
  EXPECT_EQ(released, std::vector<ui::Image>{small});
  EXPECT_EQ(cache.used_bytes, TileCache::kDefaultByteLimit + 1);
  EXPECT_TRUE(cache.lookup(key_at(1), owner));
  // Now the oversized tile is the oldest entry and is evicted, which brings the total back to 4.
  put(key_at(2), image_of(), 4);
  EXPECT_EQ(released, (std::vector<ui::Image>{small, huge}));
  EXPECT_EQ(cache.used_bytes, 4u);
}

TEST_F(TileCacheTest, AKeyDifferingInZoomOrColourMisses) {
  put(key_at(0), image_of(), 4);
  TileKey zoomed = key_at(0);
  zoomed.zoom = 128.0;
  TileKey recoloured = key_at(0);
  recoloured.colour = 0xff00ff00u;
  EXPECT_FALSE(cache.lookup(zoomed, owner));
  EXPECT_FALSE(cache.lookup(recoloured, owner));
  EXPECT_TRUE(cache.lookup(key_at(0), owner));
}

TEST_F(TileCacheTest, ClearingMovesEveryImageToTheReleaseListAndKeepsTheGeneration) {
  // Clearing an empty cache puts nothing on the release list.
  cache.clear();
  EXPECT_TRUE(cache.pending_release.empty());
  const ui::Image a = image_of(), b = image_of();
  put(key_at(0), a, 4);
  put(key_at(1), b, 4);
  const std::uint64_t generation = cache.generation;
  cache.clear();
  EXPECT_TRUE(cache.entries.empty());
  EXPECT_EQ(cache.used_bytes, 0u);
  // The counter does not start over, so later stamps still rise above all earlier ones.
  EXPECT_EQ(cache.generation, generation);
  ASSERT_EQ(cache.pending_release.size(), 2u);
  // Looks for the images one by one, as the order in which clearing releases them is not part of
  // the check.
  EXPECT_TRUE(std::ranges::find(cache.pending_release, TileImage(a)) != cache.pending_release.end());
  EXPECT_TRUE(std::ranges::find(cache.pending_release, TileImage(b)) != cache.pending_release.end());
}

// Two sample buffers at one address, one after the other, as a closed tab's freed buffer
// reused by another tab's with the same id word: the second must not get the first's tiles.
TEST_F(TileCacheTest, AHitNeedsTheSameLivingOwnerAtTheKeysAddress) {
  static float shared_place[16];
  // Builds a shared pointer that points at the fixed place but shares the lifetime of its own int.
  // Two such owners can thus have one address and still be different objects.
  auto first = TileOwner(std::make_shared<int>(0), static_cast<const void*>(shared_place));
  const TileKey key{.source = reinterpret_cast<std::uintptr_t>(shared_place), .id = 1, .position = 0};
  (void)cache.insert(key, image_of(), 4, first);
  EXPECT_TRUE(cache.lookup(key, first));
  const auto second = TileOwner(std::make_shared<int>(0), static_cast<const void*>(shared_place));
  // The addresses agree, so the miss below can come only from comparing who owns the memory.
  EXPECT_EQ(first.get(), second.get());
  EXPECT_FALSE(cache.lookup(key, second));
  // A lookup without an owner misses even though the key is held.
  EXPECT_FALSE(cache.lookup(key, nullptr));
  // Once the first owner is gone its tiles hit for nobody.
  std::weak_ptr<const void> watched = first;
  first.reset();
  // Expiry here shows that the cache does not keep the owner alive, so cached tiles do not hold on
  // to the samples of a closed tab.
  EXPECT_TRUE(watched.expired());
  EXPECT_FALSE(cache.lookup(key, second));
}

}  // namespace
}  // namespace sound_app::editor
