#pragma once

// Pointer listeners on the whole window. A canvas registers them while it paints; they hold for
// the frame after, until the next paint replaces them, and see moves and releases before any
// element does, also outside the element and the window (a drag goes on wherever the pointer
// goes). A listener that stops propagation keeps the event from the elements.

#include "ui/input/interactivity.h"

#include <vector>

namespace ui {

class Window;

struct WindowListeners {
  std::vector<Listener<MouseMoveEvent>> mouse_move;
  std::vector<Listener<MouseUpEvent>> mouse_up;
};

void on_window_mouse_move(Window& window, Listener<MouseMoveEvent> listener);
void on_window_mouse_up(Window& window, Listener<MouseUpEvent> listener);

// Called as a frame's paint starts: what the last paint registered goes.
void clear_window_listeners(Window& window);

// Runs the window's listeners, in the capture phase, ahead of the elements; false when one
// stopped propagation.
bool run_window_mouse_move(Window& window, EventContext& context, const MouseMoveEvent& event);
bool run_window_mouse_up(Window& window, EventContext& context, const MouseUpEvent& event);

}  // namespace ui
