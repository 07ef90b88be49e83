#pragma once

// Key input for harness tests: keystrokes in binding notation, dispatched as the window's host
// would, then run until idle.

#include "ui/input/interactivity.h"
#include "ui/input/pointer_events.h"
#include "ui/test/harness.h"

#include <string_view>

namespace ui::test {

// Presses each keystroke of `keystrokes` ("cmd-z", "a b"); a printable key types its character.
// Answers whether the last one was taken. A text that does not parse presses nothing and fails
// the running test with the text.
bool press(Harness& harness, std::string_view keystrokes);
bool press(Harness& harness, const KeyDownEvent& event);
// The same at `window`, one the app opened itself rather than the harness's.
bool press(Harness& harness, Window& window, std::string_view keystrokes);
bool press(Harness& harness, Window& window, const KeyDownEvent& event);

// Pointer input at window positions; each runs until idle.
void mouse_down(Harness& harness, Point at, MouseButton button = MouseButton::Left);
void mouse_up(Harness& harness, Point at, MouseButton button = MouseButton::Left);
void mouse_move(Harness& harness, Point at);
void scroll(Harness& harness, Point at, ScrollDelta delta);
void pinch(Harness& harness, Point at, float delta);
// A press and release at the centre of the element with this id.
void click(Harness& harness, std::string_view id);
Point centre(Harness& harness, std::string_view id);

}  // namespace ui::test
