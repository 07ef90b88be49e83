#pragma once

// The input state of one window: the focused handle, whether focus shows, and the keystrokes of
// a binding sequence typed so far.

#include "ui/clock.h"
#include "ui/focus.h"
#include "ui/input/pointer_events.h"
#include "ui/input/window_listeners.h"
#include "ui/keymap/keystroke.h"

#include <optional>
#include <string>
#include <vector>

namespace ui {

struct WindowInput {
  std::optional<FocusHandle> focused;
  bool focus_visible = false;
  std::vector<Keystroke> pending;

  // Id paths of the hovered elements, topmost first.
  std::vector<std::string> hovered;
  // Names of the hover groups with a hovered member.
  std::vector<std::string> hovered_groups;
  // While a button is down: the elements pressed, which keep getting moves and the release.
  std::vector<std::string> grab;
  std::vector<std::string> pressed;
  std::optional<MouseDownEvent> press_event;
  struct Press {
    MouseButton button;
    Point position;
    Duration time;
    int count;
  };
  std::optional<Press> last_press;
  // Id paths of the drop targets under a drag of files.
  std::vector<std::string> drag_over;
  // Registered by the last paint.
  WindowListeners window_listeners;
};

}  // namespace ui
