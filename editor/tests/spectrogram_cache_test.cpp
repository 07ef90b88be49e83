/*
 * Checks how spectrogram tiles are chosen, requested, stored and given up, by reading the cache's
 * own fields after each step. A view span is turned into tile numbers on one channel; those
 * neither held nor pending are requested and become pending until a result is stored. A result
 * counts only if its source and generation match those set by the last reset, so the tests that
 * store results reset first. The last test adds the byte limit, under which tiles out of view are
 * dropped and later asked for again.
 */
#include "editor/spectrogram/spectrogram_cache.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace sound_app::editor {
namespace {

std::shared_ptr<const dsp::AudioBuffer> silence(std::size_t length, std::size_t channels = 1) {
  return std::make_shared<const dsp::AudioBuffer>(dsp::AudioBuffer::silent(48000, channels, length));
}

// Without bytes, a tile is enough for tests about which tiles are held; the first frame is set to
// suit the tile's number.
SharedSpectrogramTile tile_at(std::uint64_t first_frame) {
  return std::make_shared<const SpectrogramTile>(SpectrogramTile{{}, first_frame, 0, kSpectrogramBins});
}

// Every tile next_missing yields from `first` on, as the request step walks them.
std::vector<std::uint64_t> missing(const SpectrogramCache& cache, std::uint16_t channel, std::uint64_t first,
                                   std::uint64_t last, std::uint64_t frames) {
  std::vector<std::uint64_t> found;
  // The search includes its first tile, so the next one must start at *tile + 1; starting at *tile
  // would find the same tile forever.
  for (auto tile = cache.next_missing(channel, first, last, frames); tile;
       tile = cache.next_missing(channel, *tile + 1, last, frames)) {
    found.push_back(*tile);
  }
  return found;
}

// Tile t starts at frame 256 * t. On channel 0, tile 1 is held and tile 2 pending, so 0 and 3 are
// left of 1024 frames; one more frame brings in tile 4. Entries of one channel do not hide the
// same tile of the other.
TEST(SpectrogramCache, NextMissingPassesOverHeldAndPendingTilesAndStopsAtTheLastFrame) {
  SpectrogramCache cache;
  cache.tiles[{0, 1}] = tile_at(256);
  cache.pending = {{0, 2}, {1, 3}};
  struct Case {
    std::uint16_t channel;
    std::uint64_t first;
    std::uint64_t last;
    std::uint64_t frames;
    std::vector<std::uint64_t> found;
  };
  const std::vector<Case> cases = {
      {0, 0, 9, 1024, {0, 3}},     // tile 4 would start at frame 1024, the end
      {0, 0, 9, 1025, {0, 3, 4}},  //
      {1, 0, 9, 1024, {0, 1, 2}},  // the other channel's own pending tile
      {0, 3, 3, 1024, {3}},        // one tile, both ends included
      {0, 1, 2, 1024, {}},         //
      {0, 0, 5, 0, {0}},           // no frames still starts tile 0
  };
  for (const Case& c : cases) {
    EXPECT_EQ(missing(cache, c.channel, c.first, c.last, c.frames), c.found)
        << c.channel << " " << c.first << ".." << c.last << " of " << c.frames;
  }
}

// A span is a start sample, samples per pixel and a width in pixels. The hop is 512 samples, so a
// tile covers 131,072. The width is cut to whole pixels and the end counts: 255.5 px at 512 end at
// frame 255, in tile 0, while 256 px reach frame 256, in tile 1.
TEST(SpectrogramCache, RequestsTheMissingTilesOfTheSpanOnTheSelectedChannel) {
  struct Case {
    const char* what;
    std::size_t length;
    std::size_t channels;
    std::uint8_t mask;
    SpectrogramSpan span;
    std::vector<SpectrogramTileId> requested;
  };
  // A length gives length / 512 + 1 frames: 262,144 samples make 513 frames, the last in tile 2,
  // and 261,632 make 512, ending in tile 1. The start 393,316 is 100 samples into tile 3, which
  // begins at 393,216.
  const std::vector<Case> cases = {
      {"48000 samples: tile 0 only", 48000, 1, 0, {0, 256, 800}, {{0, 0}}},
      {"a start before frame 0", 10'000'000, 1, 0, {-5000, 256, 800.7f}, {{0, 0}, {0, 1}}},
      {"a start inside tile 3", 10'000'000, 1, 0, {393'316, 1, 100}, {{0, 3}}},
      {"whole pixels: 255 of 255.5", 10'000'000, 1, 0, {0, 512, 255.5f}, {{0, 0}}},
      {"256 pixels reach tile 1", 10'000'000, 1, 0, {0, 512, 256}, {{0, 0}, {0, 1}}},
      {"513 frames end in tile 2", 262'144, 1, 0, {0, 1024, 800}, {{0, 0}, {0, 1}, {0, 2}}},
      {"512 frames end in tile 1", 261'632, 1, 0, {0, 1024, 800}, {{0, 0}, {0, 1}}},
      {"the right channel", 48000, 2, 0b10, {0, 256, 800}, {{1, 0}}},
      {"the first selected", 48000, 2, 0b110, {0, 256, 800}, {{1, 0}}},
      {"no existing channel selected", 48000, 2, 0b100, {0, 256, 800}, {{0, 0}}},
  };
  for (const Case& c : cases) {
    SpectrogramCache cache;
    const auto samples = silence(c.length, c.channels);
    const std::optional<SpectrogramRequest> request = cache.request_missing(samples, c.mask, c.span);
    ASSERT_TRUE(request) << c.what;
    EXPECT_EQ(request->tiles, c.requested) << c.what;
    // The request shares the same buffer, so the samples stay alive for as long as the request is
    // held.
    EXPECT_EQ(request->samples, samples) << c.what;
    EXPECT_EQ(cache.pending, c.requested) << c.what;
  }
}

// The limit of eight is for one request, not for all pending tiles. Tiles beyond it are not noted
// anywhere, so the next call for the same view finds 8 to 15 by searching again.
TEST(SpectrogramCache, StartsAtMostEightTilesAndForgetsTheRest) {
  SpectrogramCache cache;
  const auto samples = silence(10'000'000);
  const SpectrogramSpan span{0, 2048, 1000};  // frames 0 ..= 4000: tiles 0 ..= 15
  std::vector<SpectrogramTileId> first_eight;
  for (std::uint64_t tile = 0; tile < 8; ++tile) first_eight.push_back({0, tile});
  EXPECT_EQ(cache.request_missing(samples, 0, span)->tiles, first_eight);
  EXPECT_EQ(cache.pending, first_eight);

  const std::optional<SpectrogramRequest> second = cache.request_missing(samples, 0, span);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->tiles.size(), 8u);
  EXPECT_EQ(second->tiles.front(), (SpectrogramTileId{0, 8}));
  EXPECT_EQ(second->tiles.back(), (SpectrogramTileId{0, 15}));
  EXPECT_EQ(cache.pending.size(), 16u);
  // All sixteen tiles are pending now, so there is nothing to start and the result is empty rather
  // than a request without tiles.
  EXPECT_FALSE(cache.request_missing(samples, 0, span));
  EXPECT_EQ(cache.pending.size(), 16u);
}

TEST(SpectrogramCache, AnotherSourceOrGenerationEmptiesTheCache) {
  // Fills each part that a reset has to clear, under source 10 and generation 3. The key's width
  // is set so that it differs from a default key.
  const auto filled = [] {
    SpectrogramCache cache;
    std::vector<TileImage> none;
    cache.reset_for(10, 3, none);
    cache.pending = {{0, 4}};
    cache.tiles[{0, 1}] = tile_at(256);
    cache.picture = ui::Image::from_premultiplied_bgra(1, 1, ui::PixelBytes(4, 0)).value();
    cache.picture_key.width = 1;
    return cache;
  };
  struct Case {
    std::uint64_t source;
    std::uint64_t generation;
    bool emptied;
  };
  for (const Case& c : std::vector<Case>{{10, 3, false}, {11, 3, true}, {10, 4, true}}) {
    SpectrogramCache cache = filled();
    // Copied before the reset, which empties the cache's own picture; the copy is what the
    // released list is compared with.
    const TileImage picture = cache.picture;
    std::vector<TileImage> released;
    cache.reset_for(c.source, c.generation, released);
    EXPECT_EQ(cache.source_identity, c.source);
    EXPECT_EQ(cache.document_generation, c.generation);
    EXPECT_EQ(cache.pending.empty(), c.emptied) << c.source << " " << c.generation;
    EXPECT_EQ(cache.tiles.empty(), c.emptied);
    EXPECT_EQ(!cache.picture.has_value(), c.emptied);
    // The old picture is handed to the caller through the list instead of just being dropped, and
    // the list stays empty when nothing changed.
    EXPECT_EQ(released, c.emptied ? std::vector<TileImage>{picture} : std::vector<TileImage>{});
    EXPECT_EQ(cache.picture_key == SpectrogramPictureKey{}, c.emptied);
  }
}

TEST(SpectrogramCache, StoringTakesTheTilesOutOfPendingInOrderOrDropsStaleOnes) {
  SpectrogramCache cache;
  std::vector<TileImage> released;
  cache.reset_for(10, 3, released);
  // Tile {0, 2} is listed twice, so storing it must take out both entries while the others keep
  // their order.
  cache.pending = {{0, 1}, {0, 2}, {1, 2}, {0, 3}, {0, 2}};
  const SharedSpectrogramTile held = tile_at(512);
  cache.tiles[{0, 2}] = held;
  const SharedSpectrogramTile fresh = tile_at(512);
  const SharedSpectrogramTile other = tile_at(768);

  // One result has the wrong source and the next an older generation. Both are turned down as a
  // whole: pending keeps its five entries and the held tile stays.
  EXPECT_FALSE(cache.store(11, 3, {{{0, 2}, fresh}}));
  EXPECT_FALSE(cache.store(10, 2, {{{0, 2}, fresh}}));
  EXPECT_EQ(cache.pending.size(), 5u);
  EXPECT_EQ(cache.tiles.at({0, 2}), held);

  // Tile 2 replaces the one already held, and tile 9 is kept although it was never pending.
  EXPECT_TRUE(cache.store(10, 3, {{{0, 2}, fresh}, {{0, 9}, other}}));
  EXPECT_EQ(cache.pending, (std::vector<SpectrogramTileId>{{0, 1}, {1, 2}, {0, 3}}));
  EXPECT_EQ(cache.tiles.at({0, 2}), fresh);
  EXPECT_EQ(cache.tiles.at({0, 9}), other);
  EXPECT_EQ(cache.tiles.size(), 2u);
}

// Bit n of the mask selects channel n, and bits past the last channel are passed over: 0b10000100
// with three channels gives 2. With no usable bit, or no channels at all, the result is 0.
TEST(SpectrogramCache, TheChannelIsTheFirstSelectedOneThatExists) {
  struct Case {
    std::uint8_t mask;
    std::size_t channels;
    std::uint16_t channel;
  };
  for (const Case& c : std::vector<Case>{{0, 2, 0}, {0b01, 2, 0}, {0b10, 2, 1}, {0b11, 2, 0}, {0b100, 2, 0},
                                         {0b1000'0000, 8, 7}, {0b1000'0100, 3, 2}, {0b10, 0, 0}}) {
    // The cast prints the mask as a number; a std::uint8_t would be written as a character.
    EXPECT_EQ(spectrogram_channel(c.mask, c.channels), c.channel) << int(c.mask) << " " << c.channels;
  }
}

}  // namespace
}  // namespace sound_app::editor

namespace sound_app::editor {
namespace {

// The span of tile `tile` alone: 100 frames from its first sample.
SpectrogramSpan span_of_tile(std::uint64_t tile) {
  // At one sample per pixel the span ends 100 samples on, less than one hop, so it stays inside
  // the tile's first frame and touches no neighbour.
  return {static_cast<double>(tile * kFramesPerSpectrogramTile * kSpectrogramHop), 1.0, 100.0f};
}

TEST(SpectrogramCache, BeyondItsByteLimitTheTilesOutOfViewTheLongestGoAndComeBackWhenSeen) {
  EXPECT_EQ(SpectrogramCache::kDefaultByteLimit, 134'217'728u);
  const auto samples = silence(kFramesPerSpectrogramTile * kSpectrogramHop * 10);
  SpectrogramCache cache;
  std::vector<TileImage> released;
  // The identity is taken from the buffer used in the requests below, so the stored tiles belong
  // to the samples being viewed.
  cache.reset_for(sample_source_identity(samples.get()), 1, released);
  std::vector<SpectrogramResult> results;
  for (std::uint64_t t = 0; t < 6; ++t) {
    results.push_back({{0, t}, std::make_shared<const SpectrogramTile>(SpectrogramTile{
                                   std::vector<std::uint8_t>(1000), t * kFramesPerSpectrogramTile, 256, kSpectrogramBins})});
  }
  ASSERT_TRUE(cache.store(cache.source_identity, 1, std::move(results)));
  // Six tiles of 1000 bytes each.
  EXPECT_EQ(cache.held_bytes, 6000u);
  // Each tile but 4 seen once more, in this order.
  for (const std::uint64_t t : {0, 1, 2, 3, 5}) EXPECT_FALSE(cache.request_missing(samples, 0, span_of_tile(t)));
  cache.byte_limit = 3000;
  // A request that finds its tile held returns nothing, but still marks it as seen and applies the
  // limit. Tile 4 had gone unseen the longest until this call; now 0, 1 and 2 are the oldest, and
  // dropping them brings 6000 bytes down to 3000.
  EXPECT_FALSE(cache.request_missing(samples, 0, span_of_tile(4)));
  EXPECT_EQ(cache.held_bytes, 3000u);
  for (const std::uint64_t t : {3, 4, 5}) EXPECT_TRUE(cache.tiles.contains({0, t})) << t;
  EXPECT_EQ(cache.tiles.size(), 3u);
  // A dropped tile counts as missing again, so seeing it starts a new request and makes it
  // pending.
  const auto again = cache.request_missing(samples, 0, span_of_tile(0));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->tiles, (std::vector<SpectrogramTileId>{{0, 0}}));
  // Tiles in view are never given up, even beyond the limit: a view of tiles 0 to 4 keeps 3 and 4.
  cache.byte_limit = 0;
  // The view ends at frame 1200, in tile 4. Tile 0 is still pending from the request above, so
  // only 1 and 2 are asked for. Tile 5 is out of view and goes, which leaves 2000 bytes although
  // the limit is 0.
  const auto wide = cache.request_missing(samples, 0, {0.0, 512.0, 1200.0f});
  ASSERT_TRUE(wide);
  EXPECT_EQ(wide->tiles, (std::vector<SpectrogramTileId>{{0, 1}, {0, 2}}));
  EXPECT_EQ(cache.tiles.size(), 2u);
  EXPECT_TRUE(cache.tiles.contains({0, 3}));
  EXPECT_TRUE(cache.tiles.contains({0, 4}));
  EXPECT_EQ(cache.held_bytes, 2000u);
}

}  // namespace
}  // namespace sound_app::editor
