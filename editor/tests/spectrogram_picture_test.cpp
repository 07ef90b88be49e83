#include "editor/spectrogram/spectrogram_picture.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace sound_app::editor {
namespace {

using Colour = std::array<std::uint8_t, 3>;

constexpr Colour kDarkest{8, 10, 28};
constexpr Colour kBrightest{255, 250, 220};

// A tile of 256 silent frames from `first_frame` in which frame `lit` has level 255 in `bin`.
SharedSpectrogramTile tile_lit_at(std::uint64_t first_frame, std::uint64_t lit, std::uint32_t bin) {
  SpectrogramTile tile{std::vector<std::uint8_t>(256 * kSpectrogramBins, 0), first_frame, 256, kSpectrogramBins};
  tile.levels[(lit - first_frame) * kSpectrogramBins + bin] = 255;
  return std::make_shared<const SpectrogramTile>(std::move(tile));
}

// The red, green and blue of a pixel of a picture `width` pixels wide, checking its alpha.
Colour pixel(const ui::PixelBytes& picture, std::size_t width, std::size_t x, std::size_t y) {
  const std::size_t at = (y * width + x) * 4;
  EXPECT_EQ(picture.at(at + 3), 255) << x << "," << y;
  return {picture.at(at + 2), picture.at(at + 1), picture.at(at)};
}

TEST(SpectrogramPicture, TheRampPassesThroughItsStopsAndBlendsBetween) {
  struct Case {
    float level;
    Colour colour;
  };
  const std::vector<Case> cases = {
      {0.0f, kDarkest},
      {0.25f, {40, 30, 110}},
      {0.5f, {150, 40, 130}},
      {0.7f, {230, 90, 70}},
      {0.87f, {250, 190, 60}},
      {1.0f, kBrightest},
      {100 / 255.0f, {102, 35, 121}},  // 0.568 of the way from stop 1 to stop 2
      {200 / 255.0f, {239, 139, 65}},  // 0.496 of the way from stop 3 to stop 4
      {230 / 255.0f, {251, 204, 99}},  // 0.092 of the way from stop 4 to stop 5
      {0.125f, {24, 20, 69}},          // halfway to stop 1
  };
  for (const Case& c : cases) EXPECT_EQ(spectrogram_colour(c.level), c.colour) << c.level;
}

TEST(SpectrogramPicture, RowsFollowALogarithmicAxisFromNyquistDown) {
  struct Case {
    std::uint32_t height;
    std::uint32_t rate;
    std::uint32_t row;
    std::uint32_t bin;
  };
  const std::vector<Case> cases = {
      {200, 48000, 0, 1008},   // 23.6 kHz, just below Nyquist
      {200, 48000, 99, 42},    // 995 Hz, near the geometric middle of 40 Hz and 24 kHz
      {200, 48000, 199, 2},    // 40.6 Hz, near the 40 Hz floor
      {1, 48000, 0, 42},       // the middle of the whole axis: 980 Hz
      {1, 100, 0, 512},        // at 100 Hz the axis runs from 50 Hz down to 12.5 Hz: 25 Hz
      {4000, 44100, 0, 1023},  // 22,033 Hz
  };
  for (const Case& c : cases) {
    const std::vector<std::uint32_t> bins = spectrogram_row_bins(c.height, c.rate);
    ASSERT_EQ(bins.size(), c.height);
    EXPECT_EQ(bins[c.row], c.bin) << c.height << " rows at " << c.rate << ", row " << c.row;
  }
}

TEST(SpectrogramPicture, ColumnsShowTheirFramesRowsTheirBinsAndGapsStayDark) {
  SpectrogramCache cache;
  cache.tiles[{0, 0}] = tile_lit_at(0, 2, 42);      // row 99 of 200 at 48 kHz, column 2
  cache.tiles[{1, 0}] = tile_lit_at(0, 1, 1008);    // the other channel's top row
  cache.tiles[{0, 2}] = tile_lit_at(512, 513, 2);   // tile 2, bottom rows
  // One pixel per frame: column x shows frame x, columns 256 .. 511 have no tile.
  const SpectrogramPictureKey key{0, 512, 520, 200, 0, 0, 0, {}};
  const ui::PixelBytes picture = spectrogram_pixels(cache, key, 48000);
  ASSERT_EQ(picture.size(), 520u * 200 * 4);
  EXPECT_EQ(pixel(picture, 520, 2, 99), kBrightest);
  for (const std::size_t x : {0u, 1u, 3u, 300u}) EXPECT_EQ(pixel(picture, 520, x, 99), kDarkest) << x;
  for (const std::size_t y : {0u, 98u, 100u, 199u}) EXPECT_EQ(pixel(picture, 520, 2, y), kDarkest) << y;
  EXPECT_EQ(pixel(picture, 520, 1, 0), kDarkest);
  EXPECT_EQ(pixel(picture, 520, 513, 199), kBrightest);
  EXPECT_EQ(pixel(picture, 520, 513, 188), kBrightest);
  EXPECT_EQ(pixel(picture, 520, 513, 187), kDarkest);

  SpectrogramPictureKey right = key;
  right.channel = 1;
  EXPECT_EQ(pixel(spectrogram_pixels(cache, right, 48000), 520, 1, 0), kBrightest);

  // A start four frames before the file: the columns there show frame 0, the rest move right.
  SpectrogramPictureKey early = key;
  early.view_start = -4 * 512.0;
  const ui::PixelBytes moved = spectrogram_pixels(cache, early, 48000);
  EXPECT_EQ(pixel(moved, 520, 6, 99), kBrightest);
  EXPECT_EQ(pixel(moved, 520, 2, 99), kDarkest);
}

TEST(SpectrogramPicture, AnEmptyOrZeroWidePictureIsDarkAndAFlatOneHasOneRow) {
  SpectrogramCache cache;
  const auto dark = [](const ui::PixelBytes& picture, std::size_t pixels) {
    ui::PixelBytes expected;
    for (std::size_t i = 0; i < pixels; ++i) expected.insert(expected.end(), {28, 10, 8, 255});
    return picture == expected;
  };
  EXPECT_TRUE(dark(spectrogram_pixels(cache, {0, 512, 30, 20, 0, 0, 0, {}}, 48000), 600));
  cache.tiles[{0, 0}] = tile_lit_at(0, 0, 42);
  EXPECT_TRUE(dark(spectrogram_pixels(cache, {0, 512, 0, 200, 0, 0, 0, {}}, 48000), 200));
  const ui::PixelBytes flat = spectrogram_pixels(cache, {0, 512, 5, 0, 0, 0, 0, {}}, 48000);
  ASSERT_EQ(flat.size(), 5u * 4);
  EXPECT_EQ(pixel(flat, 5, 0, 0), kBrightest);  // the one row shows bin 42
  EXPECT_TRUE(dark(ui::PixelBytes(flat.begin() + 4, flat.end()), 4));
}

TEST(SpectrogramPicture, APictureIsMadeAnewOnlyWhenItsKeyChanges) {
  SpectrogramCache cache;
  std::vector<TileImage> none;
  cache.reset_for(10, 3, none);
  cache.tiles[{0, 0}] = tile_lit_at(0, 2, 42);
  cache.tiles[{0, 7}] = tile_lit_at(7 * 256, 7 * 256, 42);  // beyond the view's 520 frames
  std::vector<TileImage> released;
  const SpectrogramView view{0, {0.0, 512.0, 520.5f}, 200.9f};
  const TileImage first = spectrogram_picture(cache, view, 48000, released);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->bgra().size(), 520u * 200 * 4);
  EXPECT_EQ(cache.picture_key, (SpectrogramPictureKey{0.0, 512.0, 520, 200, 0, 10, 3, {0}}));
  EXPECT_EQ(spectrogram_picture(cache, view, 48000, released), first);
  EXPECT_TRUE(released.empty());

  std::vector<SpectrogramView> changed(6, view);
  changed[0].span.view_start = 1.0;
  changed[1].span.frames_per_pixel = 256.0;
  changed[2].span.width = 521.0f;
  changed[3].height = 100.0f;
  changed[4].channel = 1;
  TileImage last = first;
  std::vector<TileImage> expected_released;
  for (std::size_t i = 0; i + 1 < changed.size(); ++i) {
    const TileImage next = spectrogram_picture(cache, changed[i], 48000, released);
    EXPECT_NE(next, last) << i;
    expected_released.push_back(last);
    last = next;
  }
  EXPECT_EQ(released, expected_released);
  // A tile arriving in view makes it anew.
  cache.tiles[{1, 0}] = tile_lit_at(0, 2, 42);
  const TileImage with_tile = spectrogram_picture(cache, changed[4], 48000, released);
  EXPECT_NE(with_tile, last);
  EXPECT_EQ(released.back(), last);
  // Tiles coming and going out of view change nothing that it shows.
  cache.tiles[{1, 5}] = tile_lit_at(5 * 256, 5 * 256, 42);
  cache.tiles.erase({0, 7});
  EXPECT_EQ(spectrogram_picture(cache, changed[4], 48000, released), with_tile);
  EXPECT_EQ(released.back(), last);
  // A tile in view taking the place of another: as many tiles, other columns.
  cache.tiles.erase({1, 0});
  cache.tiles[{1, 1}] = tile_lit_at(256, 258, 42);
  EXPECT_NE(spectrogram_picture(cache, changed[4], 48000, released), with_tile);
  EXPECT_EQ(released.back(), with_tile);
  EXPECT_EQ(cache.picture_key.shown_tiles, std::vector<std::uint64_t>{1});
}

}  // namespace
}  // namespace sound_app::editor
