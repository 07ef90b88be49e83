#pragma once

// Where the coach card of a tour goes beside its target, and the dimming around the target.
// All in window coordinates, in pixels.

#include <array>

#include "ui/geometry.h"

namespace ui::components::tour {

inline constexpr float kCardWidth = 300;
// The height the placement assumes for the card, whatever its content.
inline constexpr float kCardPlacedHeight = 190;
inline constexpr float kCardGap = 16;
inline constexpr float kWindowMargin = 8;
// How far the hole (and the ring around it) reaches past the target on each side.
inline constexpr float kHoleGrowth = 4;

// The card's top-left corner: right of the target when it fits, else left of it, else centred
// below (or above, when the card would not fit below); then clamped into the window.
Point place_card(Bounds target, Size viewport);

// The rectangles that dim the viewport except the target grown by `kHoleGrowth`: top, bottom,
// left, right. A negative extent is zero.
std::array<Bounds, 4> dimming_rects(Bounds target, Size viewport);

// The target grown by `kHoleGrowth` on each side: the ring.
Bounds hole(Bounds target);

}  // namespace ui::components::tour
