/*
 * Turns a key name into a target index by plain arithmetic, and wraps that rule in a listener that
 * reports real moves.
 */
#include "widgets/selection_keys.h"

#include <algorithm>

namespace ui {

KeySelection selection_for_key(std::string_view key, std::size_t index, std::size_t count) {
  if (count == 0) return {false, index};
  std::size_t target = 0;
  if (key == "up" || key == "left") {
    target = index == 0 ? 0 : index - 1;
  } else if (key == "down" || key == "right") {
    target = index < count - 1 ? index + 1 : count - 1;
  } else if (key == "home") {
    target = 0;
  } else if (key == "end") {
    target = count - 1;
  } else {
    return {false, index};
  }
  // A selection past the end moves onto the choices, never to another index of none.
  target = std::min(target, count - 1);
  // With index 5 of 3 choices, "left" gives 4, cut to 2: a change. At index 0 it gives 0: none.
  return {target != index, target};
}

// The listener keeps copies of `selected` and `count`, so it must be made anew whenever either
// changes.
KeyListener select_on_key(std::size_t selected, std::size_t count, IndexFn on_change, HeldModifiers modifiers) {
  return [=, on_change = std::move(on_change)](const KeyDownEvent& event, EventContext& cx) {
    if (modifiers == HeldModifiers::Refused && event.keystroke.modifiers != Modifiers{}) return;
    const KeySelection next = selection_for_key(event.keystroke.key, selected, count);
    if (!next.changed || !on_change) return;
    cx.stop_propagation();
    on_change(next.index, cx);
  };
}

}  // namespace ui
