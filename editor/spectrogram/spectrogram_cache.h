#pragma once

// One tab's spectrogram: the tiles it has received, those asked for and not yet back, the
// samples and document state they belong to, and the last picture made of them.

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "dsp/audio_buffer.h"
#include "editor/area/tile_image.h"
#include "editor/spectrogram/spectrogram_tiles.h"

namespace sound_app::editor {

inline constexpr std::size_t kSpectrogramTilesPerJob = 8;

// The part of the file that the document area shows: its first frame, its zoom and its width
// in pixels.
struct SpectrogramSpan {
  double view_start = 0.0;
  double frames_per_pixel = 1.0;
  float width = 0.0f;
};

// What a picture shows; a picture is made anew when any of it differs. The tiles are named
// rather than counted: beyond the byte limit a render gives up as many tiles out of view as
// have just arrived in it, and a count would stay the same.
struct SpectrogramPictureKey {
  double view_start = 0.0;
  double frames_per_pixel = 0.0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint16_t channel = 0;
  std::uint64_t source_identity = 0;
  std::uint64_t document_generation = 0;
  std::vector<std::uint64_t> shown_tiles;  // the held tiles that the columns draw, left to right

  bool operator==(const SpectrogramPictureKey&) const = default;
};

// The channel the spectrogram shows: the first one selected in `channel_mask` (bit i for
// channel i), else channel 0.
std::uint16_t spectrogram_channel(std::uint8_t channel_mask, std::size_t channel_count);

// The identity of a shared sample buffer, compared only, never followed.
std::uint64_t sample_source_identity(const dsp::AudioBuffer* samples);

struct SpectrogramCache {
  // About 500 tiles of 262,400 bytes: a long file scrolled end to end stays within it.
  static constexpr std::size_t kDefaultByteLimit = 128u * 1024u * 1024u;

  std::vector<SpectrogramTileId> pending;
  std::unordered_map<SpectrogramTileId, SharedSpectrogramTile, SpectrogramTileIdHash> tiles;
  // When each held tile was last in view, by a counter of requests; and the tiles' bytes.
  std::unordered_map<SpectrogramTileId, std::uint64_t, SpectrogramTileIdHash> last_in_view;
  std::uint64_t view_count = 0;
  std::size_t held_bytes = 0;
  std::size_t byte_limit = kDefaultByteLimit;
  std::uint64_t source_identity = 0;
  std::uint64_t document_generation = 0;
  SpectrogramPictureKey picture_key;
  TileImage picture;  // none until a picture is made

  // Empties the cache and takes the given identity when it holds another; a dropped picture
  // goes to `released`.
  void reset_for(std::uint64_t source, std::uint64_t generation, std::vector<TileImage>& released);

  // The first tile index from `first` to `last` (both included) for `channel` that is neither
  // held nor pending and starts below max(`frames`, 1).
  std::optional<std::uint64_t> next_missing(std::uint16_t channel, std::uint64_t first, std::uint64_t last,
                                            std::uint64_t frames) const;

  // The tiles of the span that are missing, as the request of one job: at most 8, which join
  // `pending`; the rest are found missing again next time. None when nothing is missing.
  // Beforehand, while the held tiles exceed the byte limit, the one out of view the longest
  // goes; it is asked for again once it comes back into view.
  std::optional<SpectrogramRequest> request_missing(std::shared_ptr<const dsp::AudioBuffer> samples,
                                                    std::uint8_t channel_mask, const SpectrogramSpan& span);

  // Takes a job's tiles, replacing those held, when they belong to the cache's identity;
  // their entries leave `pending`. False when they were dropped.
  bool store(std::uint64_t source, std::uint64_t generation, std::vector<SpectrogramResult> results);

 private:
  // Marks the view's tiles (channel, first ..= last) as seen now and forgets others, least
  // recently seen first, while the held bytes exceed the limit.
  void keep_within_limit(std::uint16_t channel, std::uint64_t first, std::uint64_t last);
};

}  // namespace sound_app::editor
