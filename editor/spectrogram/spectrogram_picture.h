#pragma once

// The picture of the visible spectrogram: one image the size of the spectrogram's part of the
// document area, made from whatever tiles the tab holds, on a logarithmic frequency axis from
// the Nyquist frequency at the top down to a low frequency at the bottom. Columns without a
// tile stay in the ramp's darkest colour.

#include <array>
#include <cstdint>
#include <vector>

#include "editor/area/tile_image.h"
#include "editor/spectrogram/spectrogram_cache.h"

namespace sound_app::editor {

// The red, green and blue of a level from 0 to 1 on the picture's colour ramp.
std::array<std::uint8_t, 3> spectrogram_colour(float level);

// The transform bin that each row of a picture `height` rows tall shows, top row first.
std::vector<std::uint32_t> spectrogram_row_bins(std::uint32_t height, std::uint32_t sample_rate);

// The picture of `key` from the cache's tiles, max(width, 1) by max(height, 1) pixels, as
// blue, green, red and alpha bytes, row by row; a width of 0 draws no tile.
ui::PixelBytes spectrogram_pixels(const SpectrogramCache& cache, const SpectrogramPictureKey& key,
                                  std::uint32_t sample_rate);

// What the document area asks a picture of.
struct SpectrogramView {
  std::uint16_t channel = 0;
  SpectrogramSpan span;  // the area's part of the file and its width
  float height = 0.0f;   // the spectrogram's height
};

// The cache's picture of the view (see spectrogram_pixels), made anew (the old one going to `released`) when the cache
// has none or its view, size, channel, identity or the held tiles its columns draw differ from the last one's.
TileImage spectrogram_picture(SpectrogramCache& cache, const SpectrogramView& view, std::uint32_t sample_rate,
                              std::vector<TileImage>& released);

}  // namespace sound_app::editor
