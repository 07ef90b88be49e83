#pragma once

#include <cstdint>

namespace sound_app::editor {

// What a drag in a single file's spectrum draws; the tool row picks it, a new editor starts with
// the box.
enum class SpectralTool : std::uint8_t {
  Box = 0,      // a span of time and a range of pitches
  Paint = 1,    // a painted stroke over a sound
  Outline = 2,  // a line drawn around a sound
};

// What the tool row's spectral edits do to the sound inside the spectral selection.
enum class SpectralEdit : std::uint8_t {
  Quieter = 0,
  Repair = 1,  // filled from the sound around it
  Remove = 2,
  Keep = 3,  // everything else in that time is silenced
};

}  // namespace sound_app::editor
