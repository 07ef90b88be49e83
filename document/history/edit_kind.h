#pragma once

#include <cstdint>

namespace sound_app::document {

// The key that tells merging commits apart: the kind of adjustment in the low
// eight bits, the id of the adjusted object above them (0 where none).
using EditKind = std::uint64_t;

enum class Adjustment : std::uint8_t {
  TrackVolume = 1,
  TrackPan = 2,
  ClipDrag = 3,
  AutomationPointDrag = 4,
  TrackEffects = 5,
  RoomSend = 6,
  MasterVolume = 7,
  MarkerDrag = 9,
};

constexpr EditKind edit_kind(Adjustment adjustment, std::uint64_t id = 0) {
  return static_cast<EditKind>(adjustment) + id * 256;
}

}  // namespace sound_app::document
