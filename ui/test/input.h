#pragma once

// Key input for harness tests: keystrokes in binding notation, dispatched as the window's host
// would, then run until idle.

#include "ui/input/interactivity.h"
#include "ui/test/harness.h"

#include <string_view>

namespace ui::test {

// Presses each keystroke of `keystrokes` ("cmd-z", "a b"); a printable key types its character.
// Answers whether the last one was taken. A text that does not parse is a test's own fault.
bool press(Harness& harness, std::string_view keystrokes);
bool press(Harness& harness, const KeyDownEvent& event);

}  // namespace ui::test
