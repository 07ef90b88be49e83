#pragma once

// The parts of the tracks area's scene, each appending its drawing instructions and texts:
// a row's clips and the take being recorded, a row's automation lane, and the ruler with the
// session markers and the playhead.

#include "document/edits/automation_lanes.h"
#include "editor/area/tile_cache.h"
#include "editor/area/tracks_area_scene.h"

namespace sound_app::editor {

void add_track_clips(TracksScene& scene, const TracksFrame& frame, const session::Track& track, float top,
                     TileCache& cache);
void add_recorded_take(TracksScene& scene, const TracksFrame& frame, const session::Track& track, float top);
void add_automation_lane(TracksScene& scene, const TracksFrame& frame, const session::Track& track,
                         const document::AutomationLane& lane, float top);
void add_ruler_markers_playhead(TracksScene& scene, const TracksFrame& frame);

// The gain of a clip's tile key: linear, and 0 at -144 dB and below.
float clip_tile_gain(float gain_db);
// A clip's label: its name, with its gain when that is not about 0 dB, or its missing file.
std::string clip_label_text(const session::Clip& clip, bool missing);
// Source frames per pixel of a clip: the media's rate over the session's, over its stretch
// (at least 0.01), times the view's frames per pixel.
double clip_samples_per_px(const session::Session& session, const session::Clip& clip, double frames_per_px);

}  // namespace sound_app::editor
