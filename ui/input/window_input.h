#pragma once

// The input state of one window: the focused handle, whether focus shows, and the keystrokes of
// a binding sequence typed so far.

#include "ui/focus.h"
#include "ui/keymap/keystroke.h"

#include <optional>
#include <vector>

namespace ui {

struct WindowInput {
  std::optional<FocusHandle> focused;
  bool focus_visible = false;
  std::vector<Keystroke> pending;
};

}  // namespace ui
