#pragma once

// Small pure helpers that the document areas' painters and pointer code share, so that both
// agree on what is where: track colours, automation labels, the session's row hit test and row
// offsets, and the selection fitted to a spectral drawing.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "document/edits/automation_lanes.h"
#include "document/view_state.h"
#include "session/session.h"
#include "ui/color.h"

namespace sound_app::editor {

using OpenLanes = std::map<std::uint64_t, document::AutomationLane>;  // by track id

// A track's accent colour by its kind; Dialogue tracks take turns of blue, pink and violet in
// session order.
ui::Hsla track_color(const session::Session& session, std::uint64_t track_id, session::TrackKind kind);

// A lane's name: "Volume over time", "Left and right over time", or the effect's name and the
// parameter's label ("Even out volume: Threshold"); empty when the insert or parameter is gone.
std::string automation_lane_label(std::span<const session::Insert> inserts, const document::AutomationLane& lane);

// The step label of an automation-point edit of the lane kind, in the current language.
std::string_view automation_point_label(std::uint8_t lane_kind);

// The row under content y (measured from the top of the first row); none below the last row
// or above the first.
std::optional<std::size_t> track_row_at(const session::SharedList<session::Track>& tracks, const OpenLanes& open,
                                        float content_y);
// The content y of the top of row `index` (the end of the rows past the last).
float track_row_top(const session::SharedList<session::Track>& tracks, const OpenLanes& open, std::size_t index);

// The selection range and frequency band fitted around the points of the view's spectral
// selection, with the stroke's reach; nothing changes without points.
void fit_to_spectral_stroke(document::ViewState& view, std::uint32_t rate);

// The value held to 0 … bound.
std::int64_t clamp_position(std::int64_t value, std::int64_t bound);

// The frequency at place y of the spectrogram's logarithmic axis (0 the Nyquist frequency at
// the top, 1 the bottom frequency, min(Nyquist / 4, 40 Hz)).
double spectrogram_frequency_at(double y, std::uint32_t rate);

}  // namespace sound_app::editor
