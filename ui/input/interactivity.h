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

class App;
class Window;
struct FrameNode;

enum class DispatchPhase : std::uint8_t { Capture, Bubble };

struct KeyDownEvent {
  Keystroke keystroke;
  // The text the key types, if any ("+" for Shift+=).
  std::string text;
  bool is_held = false;
};

// Handed to every listener: where the event is, and the switches that end or keep its way.
class EventContext {
 public:
  EventContext(Window& window, App& app, DispatchPhase phase) : window_(window), app_(app), phase_(phase) {}
  Window& window() { return window_; }
  App& app() { return app_; }
  DispatchPhase phase() const { return phase_; }
  // The element whose listener runs (its bounds, its content size), while one runs.
  const FrameNode* node() const { return node_; }
  void set_node(const FrameNode* node) { node_ = node; }

  // No listener after this one sees the event.
  void stop_propagation() { propagating_ = false; }
  // An action listener that ran stops the action; this lets it go on.
  void propagate() { propagating_ = true; }
  // The default behaviour (focusing on a press, for one) does not happen.
  void prevent_default() { default_prevented_ = true; }

  bool propagating() const { return propagating_; }
  bool default_prevented() const { return default_prevented_; }
  void set_phase(DispatchPhase phase) { phase_ = phase; }
  void set_propagating(bool on) { propagating_ = on; }

 private:
  Window& window_;
  App& app_;
  DispatchPhase phase_;
  const FrameNode* node_ = nullptr;
  bool propagating_ = true;
  bool default_prevented_ = false;
};

using KeyListener = std::function<void(const KeyDownEvent&, EventContext&)>;
template <typename Event>
using Listener = std::function<void(const Event&, EventContext&)>;
using ActionListener = std::function<void(const Action&, EventContext&)>;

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
  std::function<void(bool, EventContext&)> hover;
  // The element draws differently when hovered: a change of hover redraws the window.
  bool tracks_hover = false;
  // Boxes below this one get no hover and no clicks (the wheel still reaches them).
  bool occlude = false;
  // One of the own elements of the overlay open under this id in the frame (ui/overlays.h).
  std::optional<OverlayId> overlay;
  std::optional<CursorStyle> cursor;
  // Takes local files dropped on the element.
  std::function<void(const std::vector<std::filesystem::path>&, EventContext&)> drop;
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
  std::function<bool(const KeyDownEvent&)> edits_key;
  // A text input: the host shows its text and caret in a native text field.
  std::optional<NativeTextField> native_text;
  // What assistive tools are told; seen only with a role.
  std::optional<Accessibility> accessibility;
  // Takes the value an assistive tool sets, already within the accessible value's range.
  std::function<void(double, EventContext&)> set_accessible_value;
};

// Wraps a typed action listener.
template <typename A, typename F>
ActionListener typed_action_listener(F&& fn) {
  return [fn = std::forward<F>(fn)](const Action& action, EventContext& context) {
    fn(static_cast<const A&>(action), context);
  };
}

}  // namespace ui
