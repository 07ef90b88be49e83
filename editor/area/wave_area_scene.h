#pragma once

// What the wave area draws for one frame: its drawing lists and the texts laid over them,
// worked out from the active file, its view and the editor's caches.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/history/document_tab.h"
#include "editor/area/area_colours.h"
#include "editor/area/ruler.h"
#include "editor/area/tile_cache.h"
#include "editor/area/wave_area_paint.h"
#include "editor/area/wave_geometry.h"

namespace sound_app::editor {

struct WaveSummary;

struct MarkerFlag {
  std::size_t index = 0;
  float left = 0.0f;
  std::string name;
};

struct PlayheadTag {
  float left = 0.0f;
  std::string text;
};

struct WaveAreaScene {
  WaveAreaLists lists;
  std::vector<RulerLabel> labels;
  std::vector<MarkerFlag> flags;
  std::optional<PlayheadTag> tag;
  bool empty_file = false;
};

// The inputs of one frame besides the tab: the area's size, the colours, the play position, the
// file's summary when it was made from the current samples, and the spectrogram picture.
struct WaveAreaFrame {
  float width = 0.0f;
  float height = 0.0f;
  WaveAreaLayout layout;
  AreaColours colours;
  std::uint64_t play_position = 0;
  const WaveSummary* summary = nullptr;
  const ui::Image* spectrogram = nullptr;
};

// Steps of the render that fill the lists, in their order; tiles come from `cache`, computed
// on a miss.
WaveAreaScene wave_area_scene(const document::DocumentTab& tab, const WaveAreaFrame& frame, TileCache& cache,
                              const TextWidth& width_of);

// The marker colour at alpha `alpha`.
ui::Hsla marker_colour(float alpha);

}  // namespace sound_app::editor
