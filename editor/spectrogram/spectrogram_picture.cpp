/*
 * Turns the cache's level bytes into one image. Each column is first matched to a frame of a held
 * tile, then each row to a transform bin, and the pixel takes the ramp colour of that bin's level.
 * The column step alone yields the list of tiles drawn, so `spectrogram_picture` can compare the
 * whole key with the last one before it computes a pixel.
 */
#include "editor/spectrogram/spectrogram_picture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <utility>

#include "base/saturating.h"

namespace sound_app::editor {
namespace {

struct RampStop {
  float level;
  std::array<float, 3> colour;
};

// The levels must rise from stop to stop, since `spectrogram_colour` walks up to the first stop
// that is not below the level.
constexpr std::array<RampStop, 6> kRamp = {{
    {0.0f, {8, 10, 28}},
    {0.25f, {40, 30, 110}},
    {0.5f, {150, 40, 130}},
    {0.7f, {230, 90, 70}},
    {0.87f, {250, 190, 60}},
    {1.0f, {255, 250, 220}},
}};

constexpr std::uint8_t kOpaque = 255;

// The ramp's colour of every level byte, as blue, green, red and alpha.
const std::array<std::array<std::uint8_t, 4>, 256>& bgra_of_levels() {
  // Made on the first call, so that a pixel costs one lookup instead of an interpolation. Level 0
  // becomes {28, 10, 8, 255}.
  static const auto table = [] {
    std::array<std::array<std::uint8_t, 4>, 256> made{};
    for (std::size_t byte = 0; byte < made.size(); ++byte) {
      const auto [red, green, blue] = spectrogram_colour(static_cast<float>(byte) / 255.0f);
      made[byte] = {blue, green, red, kOpaque};
    }
    return made;
  }();
  return table;
}

// What one column of a picture draws: the levels of its frame and the held tile they are in;
// no levels where no tile holds the frame.
struct ShownColumn {
  std::uint64_t tile = 0;
  std::span<const std::uint8_t> levels;
};

std::vector<ShownColumn> shown_columns(const SpectrogramCache& cache, const SpectrogramPictureKey& key) {
  std::vector<ShownColumn> columns(std::max(key.width, 1u));
  for (std::size_t x = 0; key.width != 0 && !cache.tiles.empty() && x < columns.size(); ++x) {
    // The middle of the pixel is sampled: from a view start of 0 at 1024 sample frames per pixel,
    // column 1 lies at 1536, which is transform frame 3.
    const std::uint64_t frame = spectrogram_frame_at((x + 0.5) * key.frames_per_pixel + key.view_start);
    const std::uint64_t index = frame / kFramesPerSpectrogramTile;
    const auto found = cache.tiles.find({key.channel, index});
    if (found == cache.tiles.end()) continue;
    const SpectrogramTile& tile = *found->second;
    // A channel's last tile can hold fewer than 256 frames, so a column past its end stays empty.
    // The first test also keeps the unsigned subtraction from wrapping around.
    if (frame < tile.first_frame || frame - tile.first_frame >= tile.frame_count) continue;
    // The span points into the tile and does not own it: the columns may be used only while the
    // tile lives.
    columns[x] = {index, std::span(tile.levels).subspan((frame - tile.first_frame) * tile.bins, tile.bins)};
  }
  return columns;
}

std::vector<std::uint64_t> tiles_of(const std::vector<ShownColumn>& columns) {
  std::vector<std::uint64_t> tiles;
  for (const ShownColumn& column : columns) {
    // Only neighbouring repeats need merging, as the columns run left to right; an empty column
    // adds nothing. Columns in tiles 3, 3, none and 4 give 3 and 4.
    if (!column.levels.empty() && (tiles.empty() || tiles.back() != column.tile)) tiles.push_back(column.tile);
  }
  return tiles;
}

ui::PixelBytes pixels_of(const std::vector<ShownColumn>& columns, std::uint32_t height, std::uint32_t sample_rate) {
  // A height of 0 becomes one row, which also keeps `spectrogram_row_bins` from dividing by 0.
  height = std::max(height, 1u);
  // Row by row, so that the pixels are written in order.
  const auto& colours = bgra_of_levels();
  ui::PixelBytes pixels(columns.size() * height * 4);
  auto out = pixels.begin();
  for (const std::uint32_t bin : spectrogram_row_bins(height, sample_rate)) {
    for (const ShownColumn& column : columns) {
      // A column without a tile has no levels, so every bin lies beyond them and takes the colour
      // of level 0.
      out = std::ranges::copy(colours[bin < column.levels.size() ? column.levels[bin] : 0], out).out;
    }
  }
  return pixels;
}

}  // namespace

std::array<std::uint8_t, 3> spectrogram_colour(float level) {
  // Finds the stops around the level and blends them. Level 0.375 lies halfway between 0.25 and
  // 0.5, which gives red 95, green 35 and blue 120. The search ends at the last stop, and the
  // clamp below holds levels outside 0 to 1 at the end colours.
  std::size_t upper = 1;
  while (upper + 1 < kRamp.size() && level > kRamp[upper].level) ++upper;
  const RampStop& from = kRamp[upper - 1];
  const RampStop& to = kRamp[upper];
  const float along = std::clamp((level - from.level) / std::max(to.level - from.level, 0.000001f), 0.0f, 1.0f);
  std::array<std::uint8_t, 3> colour{};
  for (std::size_t i = 0; i < colour.size(); ++i) {
    const float value = from.colour[i] + (to.colour[i] - from.colour[i]) * along;
    colour[i] = static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f));
  }
  return colour;
}

std::vector<std::uint32_t> spectrogram_row_bins(std::uint32_t height, std::uint32_t sample_rate) {
  const double nyquist = sample_rate / 2.0;
  // A quarter of the Nyquist frequency replaces 40 Hz at sample rates below 320, so that the
  // bottom of the axis stays under its top.
  const double low = std::min(nyquist / 4.0, 40.0);
  const double top = std::log(nyquist);
  const double per_row = (top - std::log(low)) / height;
  const double last_bin = static_cast<double>(kSpectrogramBins - 1);
  std::vector<std::uint32_t> bins(height);
  for (std::uint32_t y = 0; y < height; ++y) {
    // Rows are equal steps of the logarithm, taken at their middle. At 48,000 Hz and a height of
    // 2, the axis runs from 24,000 down to 40 Hz and the rows show bins 207 and 8.
    const double frequency = std::exp(top - (y + 0.5) * per_row);
    bins[y] = base::saturating_round<std::uint32_t>(frequency / nyquist * last_bin);
  }
  return bins;
}

ui::PixelBytes spectrogram_pixels(const SpectrogramCache& cache, const SpectrogramPictureKey& key,
                                  std::uint32_t sample_rate) {
  return pixels_of(shown_columns(cache, key), key.height, sample_rate);
}

TileImage spectrogram_picture(SpectrogramCache& cache, const SpectrogramView& view, std::uint32_t sample_rate,
                              std::vector<TileImage>& released) {
  SpectrogramPictureKey key{view.span.view_start,
                            view.span.frames_per_pixel,
                            base::saturating_truncate<std::uint32_t>(view.span.width),
                            base::saturating_truncate<std::uint32_t>(view.height),
                            view.channel,
                            cache.source_identity,
                            cache.document_generation,
                            {}};
  const std::vector<ShownColumn> columns = shown_columns(cache, key);
  key.shown_tiles = tiles_of(columns);
  if (cache.picture && cache.picture_key == key) return cache.picture;
  if (cache.picture) released.push_back(std::move(cache.picture));
  cache.picture = ui::Image::from_premultiplied_bgra(std::max(key.width, 1u), std::max(key.height, 1u),
                                                     pixels_of(columns, key.height, sample_rate))
                      .value();
  // Moved only now, because the key's width and height were still needed to make the image.
  cache.picture_key = std::move(key);
  return cache.picture;
}

}  // namespace sound_app::editor
