/*
 * Feeds keyboard and pointer events into a window's dispatch functions, as its host would, and
 * lets the harness settle after each one. Keystroke text is parsed and handed on one key at a time
 * to the form of press that takes an event, while pointer events go through in_update. Dispatch
 * happens inside App::update and run_until_idle follows, so a caller reads a frame that already
 * reflects the input.
 */
#include "ui/test/input.h"

#include <gtest/gtest.h>

#include "ui/input/dispatch.h"
#include "ui/input/pointer.h"
#include "ui/keymap/keystroke.h"

namespace ui::test {

bool press(Harness& harness, const KeyDownEvent& event) { return press(harness, harness.window(), event); }

bool press(Harness& harness, std::string_view keystrokes) { return press(harness, harness.window(), keystrokes); }

bool press(Harness& harness, Window& window, const KeyDownEvent& event) {
  const bool taken = harness.app().update([&](App& app) { return dispatch_key_down(window, app, event); });
  // The Idle answer is dropped, so a view that keeps asking for frames does not show in the
  // result.
  harness.run_until_idle();
  return taken;
}

bool press(Harness& harness, Window& window, std::string_view keystrokes) {
  auto parsed = parse_keystrokes(keystrokes);
  if (!parsed) {
    ADD_FAILURE() << "press could not read the keystrokes \"" << keystrokes << "\": " << parsed.error().message;
    return false;
  }
  bool taken = false;
  // The app settles between keystrokes: the "b" of "a b" meets the state that "a" left behind.
  // Each answer overwrites the one before.
  for (const Keystroke& keystroke : *parsed) {
    KeyDownEvent event{.keystroke = keystroke, .text = {}, .is_held = false};
    const bool plain = !keystroke.modifiers.command && !keystroke.modifiers.control;
    // "a" types "a", while "cmd-a" and a named key such as "escape" carry no text.
    if (plain && keystroke.key.size() == 1) event.text = keystroke.key;
    if (plain && keystroke.key == "space") event.text = " ";
    taken = press(harness, window, event);
  }
  return taken;
}

namespace {

template <typename F>
void in_update(Harness& harness, F&& fn) {
  Window& window = harness.window();
  harness.app().update([&](App& app) { fn(window, app); });
  harness.run_until_idle();
}

}  // namespace

void mouse_down(Harness& harness, Point at, MouseButton button) {
  in_update(harness, [&](Window& w, App& a) { dispatch_mouse_down(w, a, MouseDownEvent{button, at, {}, 1}); });
}

void mouse_up(Harness& harness, Point at, MouseButton button) {
  in_update(harness, [&](Window& w, App& a) { dispatch_mouse_up(w, a, MouseUpEvent{button, at, {}, 1}); });
}

void mouse_move(Harness& harness, Point at) {
  in_update(harness, [&](Window& w, App& a) { dispatch_mouse_move(w, a, MouseMoveEvent{at, {}, std::nullopt}); });
}

void scroll(Harness& harness, Point at, ScrollDelta delta) {
  in_update(harness, [&](Window& w, App& a) { dispatch_scroll_wheel(w, a, ScrollWheelEvent{at, {}, delta}); });
}

void pinch(Harness& harness, Point at, float delta) {
  in_update(harness, [&](Window& w, App& a) { dispatch_pinch(w, a, PinchEvent{at, {}, delta}); });
}

// An unknown id has zero bounds, which makes its centre (0, 0).
Point centre(Harness& harness, std::string_view id) {
  const Bounds b = harness.bounds(id);
  return {b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2};
}

void click(Harness& harness, std::string_view id) {
  // Taken once, so the release lands where the press did even if the press moved the element.
  const Point at = centre(harness, id);
  mouse_down(harness, at);
  mouse_up(harness, at);
}

}  // namespace ui::test
