/*
 * Checks how spectrogram tiles are asked for, computed in the background, stored in a tab's cache
 * and drawn into a picture. A request marks the missing tiles as pending, and settle lets the jobs
 * deliver them. A result is stored if the tab, the identity of its sample buffer and the document
 * revision still match those the job started from. The tests reset the cache the way a render
 * does, by looking at it, and so can place an edit or a closed tab between a request and its
 * result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "editor/editor_tasks.h"
#include "editor/tests/editor_doubles.h"

namespace sound_app::editor {
namespace {

using document::DocumentTab;
using testing::EditorFixture;
using testing::file_tab;

// A tone on bin 100 at 48 kHz in every channel, a second long unless told.
DocumentTab tone_tab(std::size_t channels = 1, std::size_t length = 48000) {
  DocumentTab tab = file_tab(length);
  auto& file = std::get<document::SoundFile>(tab.history.steps[0].document.body);
  auto audio = std::make_shared<dsp::AudioBuffer>(dsp::AudioBuffer::silent(48000, channels, length));
  for (auto& channel : audio->channels) {
    for (std::size_t i = 0; i < channel.size(); ++i) {
      // The tone makes exactly 100 cycles in 2048 samples, which is 2343.75 Hz at 48 kHz, so its
      // energy centres on bin 100. The phase is computed in double to stay exact over long
      // buffers.
      channel[i] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 100 / 2048 * static_cast<double>(i)));
    }
  }
  file.audio = std::move(audio);
  return tab;
}

// Returns the live cache, not a copy, so a reference kept by a test sees later changes. The
// default id is that of the first tab opened, and an id without a cache entry throws.
const SpectrogramCache& cache_of(EditorFixture& fx, std::uint32_t id = 1) {
  return fx.read().view_caches.at(id).spectrogram;
}

// Leaves the jobs outstanding, so a test can look at the pending tiles before it calls settle.
void request(EditorFixture& fx, float width = 800.0f) {
  fx.update([&](Editor& e, EditorContext& cx) { e.request_spectrogram_tiles(*e.active(), width, cx); });
}

// Resets the cache as the next render does.
void look_at_cache(EditorFixture& fx) {
  // The call is made for its side effect: a cache that no longer fits the tab's samples and
  // revision is emptied.
  fx.update([](Editor& e, EditorContext&) { (void)e.spectrogram_cache(*e.active()); });
}

TEST(TabSpectrogram, TilesComeBackFromTheBackgroundIntoTheTabsCache) {
  EditorFixture fx;
  fx.open(tone_tab());
  EXPECT_TRUE(cache_of(fx).tiles.empty());
  EXPECT_EQ(cache_of(fx).picture, std::nullopt);

  request(fx);
  EXPECT_EQ(cache_of(fx).pending, (std::vector<SpectrogramTileId>{{0, 0}}));
  fx.settle();
  const SpectrogramCache& cache = cache_of(fx);
  EXPECT_TRUE(cache.pending.empty());
  ASSERT_EQ(cache.tiles.size(), 1u);
  const SpectrogramTile& tile = *cache.tiles.at({0, 0});
  EXPECT_EQ(tile.frame_count, 95u);
  // Levels are stored frame by frame with 1025 bins in each, so this is bin 100 of frame 40, well
  // away from both ends of the tone.
  EXPECT_NEAR(tile.levels[40 * 1025 + 100], 241, 1);
  EXPECT_EQ(cache.source_identity, sample_source_identity(fx.tab(0).sound_file()->audio.get()));
  EXPECT_EQ(cache.document_generation, fx.tab(0).document_revision);

  request(fx);  // nothing is missing any more
  EXPECT_TRUE(cache_of(fx).pending.empty());
}

TEST(TabSpectrogram, AnEditOrUndoEmptiesTheCacheAndReleasesItsPicture) {
  EditorFixture fx;
  fx.open(tone_tab());
  request(fx);
  fx.settle();
  const auto picture = [&] {
    return fx.update([](Editor& e, EditorContext&) {
      return e.spectrogram_view_picture(*e.active(), {0, {0.0, 256.0, 800.0f}, 200.0f});
    });
  };
  const TileImage before_edit = picture();
  ASSERT_TRUE(before_edit.has_value());
  const std::uint64_t revision = fx.tab(0).document_revision;

  fx.commit_edit();
  fx.settle();
  look_at_cache(fx);
  EXPECT_TRUE(cache_of(fx).tiles.empty());
  EXPECT_EQ(cache_of(fx).picture, std::nullopt);
  // An edit and an undo both raise the revision. Since undo does not go back to the old number,
  // tiles made before the edit cannot match again.
  EXPECT_EQ(cache_of(fx).document_generation, revision + 1);
  EXPECT_EQ(cache_of(fx).source_identity, sample_source_identity(fx.tab(0).sound_file()->audio.get()));
  // The picture is handed to the shared tile cache's release list instead of just being dropped.
  EXPECT_EQ(fx.read().tile_cache.pending_release, std::vector<TileImage>{before_edit});

  request(fx);
  fx.settle();
  EXPECT_EQ(cache_of(fx).tiles.size(), 1u);
  fx.run([](Editor& e, EditorContext& cx) { e.undo_redo(true, cx); });
  look_at_cache(fx);
  EXPECT_TRUE(cache_of(fx).tiles.empty());
  EXPECT_EQ(cache_of(fx).document_generation, revision + 2);
}

TEST(TabSpectrogram, AJobFinishingAfterAnEditIsDroppedAndAskedForAgain) {
  EditorFixture fx;
  fx.open(tone_tab());
  request(fx);
  fx.commit_edit();
  // Resets the cache while the job is still out. Its result then carries the old revision and
  // buffer identity, and must be discarded when it arrives.
  look_at_cache(fx);
  fx.settle();
  EXPECT_TRUE(cache_of(fx).tiles.empty());
  EXPECT_TRUE(cache_of(fx).pending.empty());

  request(fx);
  fx.settle();
  EXPECT_EQ(cache_of(fx).tiles.size(), 1u);
}

TEST(TabSpectrogram, EachRequestStartsItsOwnJobAndTilesScrolledPastAreKept) {
  EditorFixture fx;
  DocumentTab tab = file_tab(10'000'000);
  tab.view_fitted = true;  // at 256 frames per pixel, which the window's first fit keeps
  fx.open(std::move(tab));
  request(fx, 100.0f);
  // Moves the view without settling, so the second request is made while the first tile is still
  // pending. The view is 100 × 256 = 25,600 samples wide and lies within tile 38.
  fx.update([](Editor& e, EditorContext&) { e.active()->view_start = 5'000'000; });
  request(fx, 100.0f);
  EXPECT_EQ(cache_of(fx).pending, (std::vector<SpectrogramTileId>{{0, 0}, {0, 38}}));
  fx.settle();
  EXPECT_TRUE(cache_of(fx).pending.empty());
  EXPECT_TRUE(cache_of(fx).tiles.contains({0, 0}));
  EXPECT_TRUE(cache_of(fx).tiles.contains({0, 38}));
}

// What a render does: ask for the missing tiles of the tab's view 100 pixels wide, then take
// its picture 200 pixels high.
TileImage render(EditorFixture& fx) {
  // The picture is taken before the tiles just asked for can arrive. A new tile therefore shows in
  // the next render after a settle.
  request(fx, 100.0f);
  return fx.update([](Editor& e, EditorContext&) {
    const DocumentTab& tab = *e.active();
    return e.spectrogram_view_picture(tab, {0, {tab.view_start, tab.frames_per_pixel, 100.0f}, 200.0f});
  });
}

TEST(TabSpectrogram, AtItsByteLimitTheViewShowsTheTilesThatArriveWhileOthersGo) {
  constexpr std::size_t kTileSamples = kFramesPerSpectrogramTile * kSpectrogramHop;
  EditorFixture fx;
  DocumentTab tab = tone_tab(1, 3 * kTileSamples);
  tab.view_fitted = true;  // at 256 frames per pixel, 100 pixels stay within one tile
  // Starts at tile 2, so the first tile held is one the later view at 0 does not need.
  tab.view_start = 2.0 * kTileSamples;
  fx.open(std::move(tab));
  (void)render(fx);
  fx.settle();
  // Full with tile 2; the view moves back to tile 0 and stays there.
  fx.update([](Editor& e, EditorContext&) {
    SpectrogramCache& cache = e.view_caches.at(e.active()->id).spectrogram;
    // The limit becomes exactly what tile 2 takes up, so there is no room for another tile unless
    // tile 2 goes.
    cache.byte_limit = cache.held_bytes;
    e.active()->view_start = 0.0;
  });
  ASSERT_TRUE(cache_of(fx).tiles.contains({0, 2}));
  const TileImage waiting = render(fx);
  fx.settle();
  // Tile 0 has arrived; the render gives up tile 2 for it and draws it.
  const TileImage arrived = render(fx);
  EXPECT_EQ(cache_of(fx).tiles.size(), 1u);
  ASSERT_TRUE(cache_of(fx).tiles.contains({0, 0}));
  ASSERT_TRUE(waiting && arrived);
  EXPECT_NE(arrived, waiting);

  // Column 50 shows frame 25, and the row nearest bin 100 the tone.
  const std::vector<std::uint32_t> bins = spectrogram_row_bins(200, 48000);
  // 200 rows share the 1025 bins, so bin 100 may have no row of its own and the closest is taken.
  // The cast to int keeps a bin below 100 from wrapping in the subtraction.
  const auto nearest = std::ranges::min_element(bins, {}, [](std::uint32_t bin) { return std::abs(int(bin) - 100); });
  const std::size_t row = nearest - bins.begin();
  // Column 50 at 256 samples per pixel is sample 12,800, which is frame 25 at 512 samples per
  // frame.
  const std::uint8_t level = cache_of(fx).tiles.at({0, 0})->levels[25 * kSpectrogramBins + *nearest];
  // Makes sure the row holds the tone, since a silent row would have the same colour in both
  // pictures.
  EXPECT_GT(level, 200);
  const auto colour = [row](const TileImage& picture) {
    // The picture is 100 pixels wide with four bytes each, stored blue first. Reading them
    // backwards gives red, green and blue.
    const std::size_t at = (row * 100 + 50) * 4;
    return std::array<std::uint8_t, 3>{picture->bgra()[at + 2], picture->bgra()[at + 1], picture->bgra()[at]};
  };
  // Where a tile has not arrived, the picture has the colour of level zero.
  EXPECT_EQ(colour(waiting), spectrogram_colour(0.0f));
  EXPECT_EQ(colour(arrived), spectrogram_colour(level / 255.0f));
}

TEST(TabSpectrogram, TheSelectedChannelIsAskedFor) {
  EditorFixture fx;
  fx.open(tone_tab(2));
  // Bit 1 of the mask stands for the second channel, which appears as the first number of the
  // tile's id.
  fx.update([](Editor& e, EditorContext&) { e.active()->view.channel_mask = 0b10; });
  request(fx);
  EXPECT_EQ(cache_of(fx).pending, (std::vector<SpectrogramTileId>{{1, 0}}));
}

TEST(TabSpectrogram, ResultsForAGoneTabOrOtherSamplesAreDroppedAndTheViewRedrawsAnyway) {
  EditorFixture fx;
  fx.open(tone_tab());
  // The view reads the editor and the editor gets the window's handle, so that a redraw it asks
  // for is counted by the harness.
  fx.h.render([&](ui::ViewContext& cx) {
    (void)fx.editor.read(cx.app());
    return ui::div().into_any_element();
  });
  fx.update([&](Editor& e, EditorContext&) { e.window = fx.h.window().handle(); });
  // Gives the cache its real buffer identity and revision first, as the rows below alter them one
  // at a time.
  look_at_cache(fx);
  const SpectrogramCache& cache = cache_of(fx);
  const std::vector<SpectrogramResult> results = {
      {{0, 0}, std::make_shared<const SpectrogramTile>(SpectrogramTile{{}, 0, 0, kSpectrogramBins})}};
  struct Case {
    std::uint32_t tab;
    std::uint64_t source;
    std::uint64_t generation;
    std::size_t stored;
  };
  // The matching row comes last, because a tile stored earlier would still be there in the rows
  // that expect none.
  const std::vector<Case> cases = {
      {7, cache.source_identity, cache.document_generation, 0},
      {1, cache.source_identity + 1, cache.document_generation, 0},
      {1, cache.source_identity, cache.document_generation + 1, 0},
      {1, cache.source_identity, cache.document_generation, 1},
  };
  for (const Case& c : cases) {
    const std::uint64_t frames = fx.h.redraw_count();
    fx.run([&](Editor& e, EditorContext& cx) { e.store_spectrogram_tiles(c.tab, c.source, c.generation, results, cx); });
    EXPECT_EQ(cache_of(fx).tiles.size(), c.stored) << c.tab << " " << c.source << " " << c.generation;
    // Dropped results must redraw the view too, so that its next render can ask for the tiles
    // again.
    EXPECT_GT(fx.h.redraw_count(), frames);
    EXPECT_FALSE(fx.read().view_caches.contains(7));
  }

  // Closes the tab with a request outstanding, whose result must not create the cache entry anew.
  request(fx);
  fx.run([](Editor& e, EditorContext& cx) { e.close_tab(0, cx); });
  EXPECT_TRUE(fx.read().view_caches.empty());
}

TEST(TabSpectrogram, ASessionHasNoSpectrogram) {
  EditorFixture fx;
  fx.open(testing::session_tab());
  request(fx);
  fx.update([](Editor& e, EditorContext&) {
    EXPECT_EQ(e.spectrogram_cache(*e.active()), nullptr);
    EXPECT_EQ(e.spectrogram_view_picture(*e.active(), {0, {0.0, 256.0, 800.0f}, 200.0f}), std::nullopt);
  });
  fx.settle();
  // Either no cache entry or an empty one will do for a session.
  EXPECT_TRUE(!fx.read().view_caches.contains(1) || cache_of(fx).tiles.empty());
}

}  // namespace
}  // namespace sound_app::editor
