#pragma once

// The sizes of the session tracks area that its pointer code and its painter share, and the
// per-frame layout rules: the timeline's width, the first fit of the zoom, the scroll limit,
// the frame-to-pixel mapping and which rows and clips are laid out.

#include <cstdint>

#include "session/session.h"

namespace sound_app::editor {

inline constexpr float kTrackHeaderWidth = 232.0f;
inline constexpr float kTracksRulerHeight = 44.0f;
inline constexpr float kTrackRowHeight = 100.0f;
inline constexpr float kTrackLaneHeight = 56.0f;
inline constexpr float kTrackRowWithLaneHeight = kTrackRowHeight + kTrackLaneHeight;
inline constexpr float kTracksBottomMargin = 64.0f;
inline constexpr float kMinimumLaneWidth = 50.0f;
// The size the tracks area assumes before its first layout.
inline constexpr float kAssumedTracksWidth = 900.0f;
inline constexpr float kAssumedTracksHeight = 500.0f;

// The timeline's width in an area `area_width` px wide: never below 50 px.
float tracks_lane_width(float area_width);

// The latest clip end of the session (start + length saturating); 0 without clips.
std::uint64_t session_length(const session::Session& session);

// The zoom of the first fit: the session's length plus 5 % (at least ten seconds at `rate`)
// over 96 % of the timeline, never below 1/32 frame per pixel.
double first_fit_frames_per_px(std::uint64_t length, std::uint32_t rate, float lane_width);

// The scroll held so that the content (`content_height` of rows plus the bottom margin) is not
// scrolled past; a negative scroll is kept.
float limited_track_scroll(float scroll, float content_height, float area_height);

// x(f) = (f - view start) / frames per pixel + 232, in doubles, narrowed at the end.
inline float track_frame_x(double frame, double view_start, double frames_per_px) {
  return static_cast<float>((frame - view_start) / frames_per_px + kTrackHeaderWidth);
}

// Whether a row from `top` of `pitch` px shows in an area `area_height` px high.
inline bool track_row_visible(float top, float pitch, float area_height) {
  return top + pitch >= kTracksRulerHeight && top <= area_height;
}

}  // namespace sound_app::editor
