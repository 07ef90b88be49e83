#pragma once

// What the tracks area draws for one frame: the canvas's drawing instructions and the texts
// laid over them, worked out from a snapshot of the session and its tab.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/media_cache.h"
#include "editor/area/area_colours.h"
#include "editor/area/area_helpers.h"
#include "editor/area/ruler.h"
#include "editor/area/tile_cache.h"
#include "editor/area/tracks_area_paint.h"
#include "editor/area/tracks_geometry.h"
#include "editor/area/wave_area_scene.h"
#include "editor/editor_services.h"
#include "session/session.h"

namespace sound_app::editor {

// The session markers' lines and flags: #f2711c, the accent palette's orange.
inline constexpr ui::Hsla kSessionMarkerOrange{0.0662f, 0.8917f, 0.5294f, 1.0f};

// The take being recorded into a track of the session, from its start frame on.
struct TakeInView {
  std::uint64_t track_id = 0;
  std::uint64_t start = 0;
  std::vector<float> levels;  // linear peaks in time order
};

// What one frame is drawn from: the area's size and colours, the tab's view and selection, and
// the media buffers of the laid-out clips, copied out of the media cache.
struct TracksFrame {
  float width = 0.0f;
  float height = 0.0f;
  AreaColours colours{};
  double view_start = 0.0;
  double frames_per_px = 1.0;
  float lane_width = kMinimumLaneWidth;
  float track_scroll = 0.0f;
  session::Session session = session::Session::create(48000);
  std::optional<std::uint64_t> selected_track{};
  std::vector<std::uint64_t> selected_clips{};
  OpenLanes open_lanes{};
  std::vector<std::uint64_t> missing_media{};
  std::map<std::uint64_t, SharedSummary> summaries{};
  std::unordered_map<std::uint64_t, audio::SharedAudio> buffers{};
  std::uint64_t play_position = 0;
  std::optional<TakeInView> take{};
};

// A text over the canvas of one track row: a clip's label (`missing` for a clip whose file is
// missing), the recorded take's label or a lane's label.
struct RowLabel {
  enum class Kind : std::uint8_t { Clip, MissingClip, Take, Lane };
  Kind kind = Kind::Clip;
  float left = 0.0f;
  float top = 0.0f;
  float max_width = 0.0f;  // clips only
  std::string text;
};

struct EmptyAreaHint {
  float top = 0.0f;
  bool session_empty = true;  // no track holds a clip
};

struct TracksScene {
  std::vector<TracksPaintItem> items;
  std::vector<RowLabel> row_labels;
  std::optional<EmptyAreaHint> hint;
  std::vector<RulerLabel> ruler_labels;
  std::vector<MarkerFlag> flags;
  std::optional<PlayheadTag> tag;
};

// The rows, clips, take and lanes, the hint, then the ruler, markers and playhead, in painting
// order; clip tiles come from `cache`, computed on a miss.
TracksScene tracks_area_scene(const TracksFrame& frame, TileCache& cache);

// The media of the clips in the rows that are laid out.
std::vector<std::uint64_t> media_in_view(const TracksFrame& frame);

}  // namespace sound_app::editor
