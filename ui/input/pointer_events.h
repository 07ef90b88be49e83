#pragma once

// Pointer events: presses, releases, moves, clicks and the wheel, in window coordinates.

#include "ui/geometry.h"
#include "ui/keymap/keystroke.h"

#include <cstdint>
#include <optional>

namespace ui {

enum class MouseButton : std::uint8_t { Left, Right, Middle };

struct MouseDownEvent {
  MouseButton button = MouseButton::Left;
  Point position;
  Modifiers modifiers;
  // Counted by the window: presses of one button close in time and place.
  int click_count = 1;
};

struct MouseUpEvent {
  MouseButton button = MouseButton::Left;
  Point position;
  Modifiers modifiers;
  int click_count = 1;
};

struct MouseMoveEvent {
  Point position;
  Modifiers modifiers;
  std::optional<MouseButton> pressed;
};

struct ClickEvent {
  MouseDownEvent down;
  MouseUpEvent up;
};

// A wheel turn in pixels (touchpads) or in lines; a wheel's 120 units are one line.
struct ScrollDelta {
  enum class Unit : std::uint8_t { Pixels, Lines };
  Unit unit = Unit::Pixels;
  Point amount;
  static ScrollDelta from_wheel_units(Point units) { return {Unit::Lines, {units.x / 120, units.y / 120}}; }
  Point pixels(float line_height) const {
    return unit == Unit::Pixels ? amount : Point{amount.x * line_height, amount.y * line_height};
  }
};

struct ScrollWheelEvent {
  Point position;
  Modifiers modifiers;
  ScrollDelta delta;
};

// A pinch on a touchpad: the change of scale, positive to magnify (0.25 is a quarter larger).
struct PinchEvent {
  Point position;
  Modifiers modifiers;
  float delta = 0;
};

enum class CursorStyle : std::uint8_t { Arrow, IBeam, PointingHand, ClosedHand, ResizeLeftRight };

}  // namespace ui
