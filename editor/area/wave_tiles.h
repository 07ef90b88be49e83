#pragma once

// The waveform tiles of a single file or of a session clip, from the editor's tile cache or
// computed on a miss.

#include <cstdint>

#include "dsp/audio_buffer.h"
#include "editor/area/tile_cache.h"

namespace sound_app::editor {

struct WaveSummary;

// The samples the tiles are computed from, with the summary made of them (if any); `generation`
// is a file's document revision or a clip's media id.
struct TileSource {
  const dsp::AudioBuffer& audio;
  TileOwner owner;
  std::uint64_t identity = 0;
  std::uint64_t generation = 0;
  const WaveSummary* summary = nullptr;
};

// What one tile shows: its place and zoom, its columns and size, and its colours.
struct TileRequest {
  std::uint64_t position = 0;
  double first_frame = 0.0;
  double zoom = 1.0;
  std::size_t columns = 0;
  std::uint32_t height = 0;
  std::uint32_t colour = 0;
  std::uint32_t centre_colour = 0;
  std::uint16_t channel = 0;
  std::uint64_t offset = 0;  // a clip's offset into its media
  float gain = 1.0f;         // the vertical scale of the waveform
};

// The tile from the cache, or computed and stored; the images the cache lets go of join its
// release list.
ui::Image file_tile(TileCache& cache, const TileSource& source, const TileRequest& request);

}  // namespace sound_app::editor
