#pragma once

// What an element does with input: its key context, the focus handle it tracks, and its key
// and action listeners. The frame keeps it with the element until the next frame.

#include "ui/actions/action.h"
#include "ui/focus.h"
#include "ui/input/accessibility.h"
#include "ui/input/pointer_events.h"
#include "ui/input/native_text.h"
#include "ui/keymap/keystroke.h"
#include "ui/overlays.h"
#include "ui/style.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ui {

enum class DispatchPhase : std::uint8_t { Capture, Bubble };

struct KeyDownEvent {
  Keystroke keystroke;
  // The text the key types, if any ("+" for Shift+=).
  std::string text;
  bool is_held = false;
};

class EventContext;
class ViewContext;

// A listener takes the event, then the context of its dispatch (ui/view_context.h).
template <typename Event>
using Listener = std::function<void(const Event&, EventContext&)>;
using KeyListener = Listener<KeyDownEvent>;
using ActionListener = Listener<Action>;

struct Interactivity {
  std::optional<std::string> key_context;
  std::optional<FocusHandle> focus;
  struct Key {
    DispatchPhase phase;
    KeyListener listener;
  };
  struct ActionEntry {
    ActionTypeId type;
    DispatchPhase phase;
    ActionListener listener;
  };
  template <typename Event>
  struct Mouse {
    DispatchPhase phase;
    Listener<Event> listener;
  };
  std::vector<Key> key_down;
  std::vector<ActionEntry> actions;
  std::vector<Mouse<MouseDownEvent>> mouse_down;
  std::vector<Mouse<MouseUpEvent>> mouse_up;
  std::vector<Mouse<MouseMoveEvent>> mouse_move;
  std::vector<Mouse<ScrollWheelEvent>> scroll_wheel;
  std::vector<Mouse<PinchEvent>> pinch;
  std::vector<Listener<ClickEvent>> click;
  // Told when the pointer enters (true) or leaves (false) the element, which needs an id.
  Listener<bool> hover;
  // The element draws differently when hovered: a change of hover redraws the window.
  bool tracks_hover = false;
  // Boxes below this one get no hover and no clicks (the wheel still reaches them).
  bool occlude = false;
  // One of the own elements of the overlay open under this id in the frame (ui/overlays.h).
  std::optional<OverlayId> overlay;
  std::optional<CursorStyle> cursor;
  // Takes local files dropped on the element.
  Listener<std::vector<std::filesystem::path>> drop;
  // Styles laid over the element's own while the pointer is over it, over any element of a
  // hover group, or while a button is held on it (the element needs an id).
  std::function<void(Style&)> hover_style;
  std::function<void(Style&)> active_style;
  std::optional<std::string> group;
  struct GroupStyle {
    std::string group;
    std::function<void(Style&)> style;
  };
  std::vector<GroupStyle> group_hover_styles;
  // A focused text input answers true for the keys it edits itself; the keymap never sees them.
  std::function<bool(const KeyDownEvent&, ViewContext&)> edits_key;
  // A text input: the host shows its text and caret in a native text field.
  std::optional<NativeTextField> native_text;
  // What assistive tools are told; seen only with a role.
  std::optional<Accessibility> accessibility;
  // Takes the value an assistive tool sets, already within the accessible value's range.
  Listener<double> set_accessible_value;
};

// Wraps a typed action listener.
template <typename A, typename F>
ActionListener typed_action_listener(F&& fn) {
  return [fn = std::forward<F>(fn)](const Action& action, EventContext& context) {
    fn(static_cast<const A&>(action), context);
  };
}

}  // namespace ui
