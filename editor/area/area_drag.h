#pragma once

// The pointer gesture in progress in a document area: what the mouse-down grabbed, by
// `DragMode`, with what its moves need.

#include <cstddef>
#include <cstdint>
#include <variant>

#include "document/edits/automation_lanes.h"
#include "document/history/document_tab.h"
#include "ui/geometry.h"

namespace sound_app::editor {

// The drag modes (`document::DragMode`); kNoDrag (255) while none is in progress.
enum DragModes : document::DragMode {
  kDragVolumePoint = 0,
  kDragPanPoint = 1,
  kDragEffectPoint = 2,
  kDragRange = 3,
  kDragSpectralBox = 4,
  kDragSpectralStroke = 5,
  kDragPlayPosition = 6,
  kDragOverview = 7,
  kDragMarker = 8,
  kDragClipMove = 9,
  kDragClipStart = 10,
  kDragClipEnd = 11,
  kDragFadeIn = 12,
  kDragFadeOut = 13,
  kDragClipGain = 14,
};

// Modes 0-2.
struct AutomationPointDrag {
  document::AutomationLane lane;
  std::uint64_t track_id = 0;
  std::uint64_t point = 0;
};
// Mode 3.
struct RangeDrag {
  std::uint64_t anchor = 0;
};
// Mode 4.
struct SpectralBoxDrag {
  std::uint64_t anchor_frame = 0;
  float anchor_frequency = 0.0f;  // Hz
};
// Mode 5: the pointer's last local position.
struct SpectralStrokeDrag {
  ui::Point last;
};
// Mode 8.
struct MarkerDrag {
  std::size_t index = 0;
  std::int64_t offset = 0;  // pointer frame − marker start at mouse-down
};
// Mode 9.
struct ClipMoveDrag {
  std::uint64_t clip_id = 0;
  std::int64_t offset = 0;  // pointer frame − clip start at mouse-down
  std::size_t row = 0;
  bool moved = false;
};
// Modes 10-13.
struct ClipHandleDrag {
  std::uint64_t clip_id = 0;
  std::size_t row = 0;
};
// Mode 14.
struct ClipGainDrag {
  std::uint64_t clip_id = 0;
  float start_y = 0.0f;
  float start_gain_db = 0.0f;
  std::size_t row = 0;
};

// Modes 6 and 7 carry nothing.
using DragPayload = std::variant<std::monostate, AutomationPointDrag, RangeDrag, SpectralBoxDrag, SpectralStrokeDrag,
                                 MarkerDrag, ClipMoveDrag, ClipHandleDrag, ClipGainDrag>;

inline constexpr double kSnapPixels = 8.0;
inline constexpr float kStrokeStepPixels = 2.0f;
inline constexpr float kGainDbPerPixel = 0.1f;
inline constexpr float kMinClipGainDb = -60.0f;
inline constexpr float kMaxClipGainDb = 24.0f;
// An automation lane's value spans its height less 6 px above and below.
inline constexpr float kLaneOffsetInRow = 100.0f;
inline constexpr float kLaneValueInset = 6.0f;
inline constexpr float kLaneValueHeight = 44.0f;

}  // namespace sound_app::editor
