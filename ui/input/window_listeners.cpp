/*
 * Keeps lists of pointer listeners in each window's input state and runs them in the order they
 * were registered. Registering appends to a list, clearing empties both, and the run functions
 * pass a list by value to one shared loop, which ends at the first listener that stops
 * propagation.
 */
#include "ui/input/window_listeners.h"

#include "ui/view_context.h"
#include "ui/window.h"

namespace ui {
namespace {

// A copy runs: a listener may paint again or clear the list.
template <typename Event>
bool run_listeners(std::vector<Listener<Event>> listeners, EventContext& context, const Event& event) {
  // Set once for the whole list: these listeners belong to the window, so there is no element node
  // to name.
  context.set_phase(DispatchPhase::Capture);
  context.set_node(nullptr);
  for (const auto& listener : listeners) {
    listener(event, context);
    if (!context.propagating()) return false;
  }
  return true;
}

}  // namespace

void on_window_mouse_move(Window& window, Listener<MouseMoveEvent> listener) {
  window.input().window_listeners.mouse_move.push_back(std::move(listener));
}

void on_window_mouse_up(Window& window, Listener<MouseUpEvent> listener) {
  window.input().window_listeners.mouse_up.push_back(std::move(listener));
}

void clear_window_listeners(Window& window) { window.input().window_listeners = {}; }

bool run_window_mouse_move(Window& window, EventContext& context, const MouseMoveEvent& event) {
  return run_listeners(window.input().window_listeners.mouse_move, context, event);
}

bool run_window_mouse_up(Window& window, EventContext& context, const MouseUpEvent& event) {
  return run_listeners(window.input().window_listeners.mouse_up, context, event);
}

}  // namespace ui
