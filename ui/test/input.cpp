#include "ui/test/input.h"

#include "ui/input/dispatch.h"
#include "ui/keymap/keystroke.h"

namespace ui::test {

bool press(Harness& harness, const KeyDownEvent& event) {
  Window& window = harness.window();
  const bool taken = harness.app().update([&](App& app) { return dispatch_key_down(window, app, event); });
  harness.run_until_idle();
  return taken;
}

bool press(Harness& harness, std::string_view keystrokes) {
  auto parsed = parse_keystrokes(keystrokes);
  if (!parsed) detail::fatal(parsed.error().message);
  bool taken = false;
  for (const Keystroke& keystroke : *parsed) {
    KeyDownEvent event{.keystroke = keystroke};
    const bool plain = !keystroke.modifiers.command && !keystroke.modifiers.control;
    if (plain && keystroke.key.size() == 1) event.text = keystroke.key;
    if (plain && keystroke.key == "space") event.text = " ";
    taken = press(harness, event);
  }
  return taken;
}

}  // namespace ui::test
