#pragma once

#include <cstdint>
#include <span>

#include "session/mixer.h"

namespace sound_app::dsp {

// Sets the lane's value at `at`: an existing point there gets the value and the
// Linear curve, otherwise a new Linear point goes where it keeps the list sorted.
void insert_point(session::Automation& lane, std::uint64_t at, float value);

// Writes the curve's value at frames start, start + 1, ... into `out`: before the
// first point its value, from the last point on its value, in between the earlier
// point's curve (Linear, Hold, or Smooth as smoothstep). Returns false, writing
// nothing, for a lane without points. One binary search, then a walk, so a range
// costs one search plus a step per point passed. Points read from a file may be
// out of order or share a position: a shared position is a step to the later
// point, and a disordered pair holds the earlier value; nothing reads outside the
// list or divides by zero.
bool fill_values(std::span<const session::AutoPoint> points, std::uint64_t start,
                 std::span<float> out);

}  // namespace sound_app::dsp
