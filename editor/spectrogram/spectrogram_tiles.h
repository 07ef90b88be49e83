#pragma once

// The spectrogram of a single file, computed in tiles of 256 transform frames of one channel:
// the transform's constants, the tiles, and the background job that computes the tiles a view
// asked for.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "dsp/audio_buffer.h"

namespace sound_app::editor {

inline constexpr std::size_t kSpectrogramTransformSize = 2048;
inline constexpr std::size_t kSpectrogramHop = 512;
inline constexpr std::uint64_t kSpectrogramBins = kSpectrogramTransformSize / 2 + 1;
inline constexpr std::uint64_t kFramesPerSpectrogramTile = 256;

// The transform frames of a channel of `length` samples. Frame k is centred on sample
// k * 512, so one more frame than hops covers the end.
constexpr std::uint64_t spectrogram_frame_count(std::uint64_t length) {
  return length / kSpectrogramHop + (length % kSpectrogramHop != 0 ? 1 : 0) + 1;
}

// The transform frame whose hop holds sample position `position`; 0 before the start.
std::uint64_t spectrogram_frame_at(double position);

// The level bytes of consecutive transform frames of one channel, frame-major: the bins of
// the first frame, then those of the next. A level byte runs from 0 at -110 dB and below to
// 255 at 0 dB and above.
struct SpectrogramTile {
  std::vector<std::uint8_t> levels;
  std::uint64_t first_frame = 0;
  std::uint64_t frame_count = 0;  // at most 256; fewer for the last tile of a channel
  std::uint64_t bins = kSpectrogramBins;
};
using SharedSpectrogramTile = std::shared_ptr<const SpectrogramTile>;

// Tile `tile` of channel `channel`: frames tile * 256 onwards.
struct SpectrogramTileId {
  std::uint16_t channel = 0;
  std::uint64_t tile = 0;

  bool operator==(const SpectrogramTileId&) const = default;
};

struct SpectrogramTileIdHash {
  std::size_t operator()(const SpectrogramTileId& id) const noexcept;
};

// The tiles one background job computes, and the file's samples, shared and read only.
struct SpectrogramRequest {
  std::vector<SpectrogramTileId> tiles;
  std::shared_ptr<const dsp::AudioBuffer> samples;
};

struct SpectrogramResult {
  SpectrogramTileId id;
  SharedSpectrogramTile tile;

  bool operator==(const SpectrogramResult&) const = default;
};

// Computes the request's tile at `position` and moves `position` past it; a tile whose
// transform cannot be set up is passed over. None once the request is done. A channel beyond
// the file's reads its last channel; a file without channels reads as an empty channel.
std::optional<SpectrogramResult> spectrogram_tile(std::size_t& position, const SpectrogramRequest& request);

// The background body: every tile of the request that could be computed, in order.
std::vector<SpectrogramResult> spectrogram_job(const SpectrogramRequest& request);

}  // namespace sound_app::editor
