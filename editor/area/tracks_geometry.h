#pragma once

// The sizes of the session tracks area that its pointer code and its painter share.

namespace sound_app::editor {

inline constexpr float kTrackHeaderWidth = 232.0f;
inline constexpr float kTracksRulerHeight = 44.0f;
inline constexpr float kTrackRowHeight = 100.0f;
inline constexpr float kTrackRowWithLaneHeight = 156.0f;

}  // namespace sound_app::editor
