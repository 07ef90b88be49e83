#pragma once

// What a press in the tracks area found under the pointer, a clip and the part of it, and
// where a clip ends.

#include <cstddef>
#include <cstdint>

#include "session/track.h"

namespace sound_app::editor {

enum class ClipPart : std::uint8_t { Body = 0, LeftEdge = 1, RightEdge = 2, FadeIn = 3, FadeOut = 4 };

struct ClipHit {
  std::uint64_t clip_id = 0;
  std::size_t row = 0;  // the track's index
  ClipPart part = ClipPart::Body;
  bool operator==(const ClipHit&) const = default;
};

// The frame after the clip's last, saturating.
std::uint64_t clip_end(const session::Clip& clip);

}  // namespace sound_app::editor
