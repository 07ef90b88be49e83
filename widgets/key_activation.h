#pragma once

// The key rule of push buttons: Enter or Space with no modifier held activates the focused
// button, and the key goes no further. Held keys repeat the activation.

#include <functional>

#include "ui/input/interactivity.h"
#include "ui/view_context.h"

namespace ui {

using ActivateFn = std::function<void(ViewContext&)>;

// Whether the keystroke activates a push button.
bool is_activation_key(const Keystroke& keystroke);
// A bubble-phase key-down listener that runs `activate` for the activation keys.
KeyListener activate_on_key(ActivateFn activate);

}  // namespace ui
