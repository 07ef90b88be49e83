#pragma once

// Focus, key and action dispatch over a window's latest frame. Keys go to capture listeners from
// the root to the focused element, then to a focused text input that edits the key, then to
// bubble listeners back up, then to the keymap; keystroke observers hear about every key.

#include "ui/actions/action.h"
#include "ui/app.h"
#include "ui/input/interactivity.h"

#include <functional>
#include <optional>
#include <vector>

namespace ui {

class Window;

// Focus. An element tracks a handle with `track_focus`; a handle no element of the latest frame
// tracks is not focused.
void focus(Window& window, const FocusHandle& handle);
void blur(Window& window);
bool is_focused(const Window& window, const FocusHandle& handle);
// True when the handle's element is the focused one or encloses it.
bool contains_focused(const Window& window, const FocusHandle& handle);
// Whether focus is to be drawn: only after key input.
bool focus_visible(const Window& window);
// Moves focus along the tab stops in tree order, wrapping round.
void focus_next(Window& window);
void focus_previous(Window& window);

// The frame nodes from the root to the focused element (to the root view's element without focus).
std::vector<int> focus_path(const Window& window);
// The key contexts on the focus path, outermost first.
std::vector<std::string_view> key_context_path(const Window& window);

// Raises the action at the focused element: capture from the root, bubble back up, then the
// app-wide handler. Answers whether anything handled it.
bool dispatch_action(Window& window, App& app, const Action& action);
// Answers whether the key was taken.
bool dispatch_key_down(Window& window, App& app, const KeyDownEvent& event);

// Raises the action where no window takes it: only the app-wide handler. Answers whether there is one.
bool dispatch_app_action(App& app, const Action& action);

// App-wide action handlers (one per action type; a later one replaces it).
using AppActionHandler = std::function<void(const Action&, App&)>;
void on_app_action(App& app, ActionTypeId type, AppActionHandler handler);
template <typename A, typename F>
void on_app_action(App& app, F&& fn) {
  on_app_action(app, type_key<A>(), [fn = std::forward<F>(fn)](const Action& action, App& a) {
    fn(static_cast<const A&>(action), a);
  });
}

// Told about every key a window dispatched, after its handling.
struct KeystrokeEvent {
  Keystroke keystroke;
  // The action the keymap raised, if any, and whether a listener handled it.
  const Action* action = nullptr;
  bool action_ran = false;
};
Subscription observe_keystrokes(App& app, std::function<void(const KeystrokeEvent&, ViewContext&)> fn);

}  // namespace ui
