#pragma once

// The two pure steps of a waveform tile: each pixel column reduced to the minimum and maximum
// of the frames it covers, then the columns painted into a small transparent image.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "dsp/audio_buffer.h"
#include "ui/image.h"

namespace sound_app::editor {

struct WaveSummary;

inline constexpr std::size_t kTileColumns = 256;

struct PeakColumn {
  bool has_data = false;
  float min = 0.0f;
  float max = 0.0f;

  bool operator==(const PeakColumn&) const = default;
};

// `count` columns from frame `first` at `frames_per_column`, of channel `channel` (the last one
// when there are fewer). From 256 frames per column on, the summary is read when it has the
// channel. Without channels, no column has data.
std::vector<PeakColumn> compute_peak_columns(const dsp::ChannelList& channels, const WaveSummary* summary,
                                             std::size_t channel, std::size_t count, double first,
                                             double frames_per_column);

// Premultiplied blue, green, red and alpha bytes, row by row.
struct TilePixels {
  ui::PixelBytes bytes;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// max(count, 1) columns wide and max(height, 2) rows high; colours are words with red in bits
// 0-7 and alpha in bits 24-31, and a centre colour of 0 draws no centre line.
TilePixels rasterize_peak_columns(std::span<const PeakColumn> columns, std::size_t count, std::uint32_t height,
                                  std::uint32_t wave_colour, std::uint32_t centre_colour, float gain);

// The tile as an image, its bytes taken over.
ui::Image tile_image(TilePixels pixels);

}  // namespace sound_app::editor
