/*
 * Wraps an action in a key listener: other keys return before stop_propagation and travel on,
 * while an activation key is stopped before the action runs.
 */
#include "widgets/key_activation.h"

namespace ui {

bool is_activation_key(const Keystroke& keystroke) {
  return keystroke.modifiers == Modifiers{} && (keystroke.key == "enter" || keystroke.key == "space");
}

KeyListener activate_on_key(ActivateFn activate) {
  return [activate = std::move(activate)](const KeyDownEvent& event, EventContext& cx) {
    if (!is_activation_key(event.keystroke)) return;
    cx.stop_propagation();
    activate(cx);
  };
}

}  // namespace ui
