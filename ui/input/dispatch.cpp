/*
 * Routes keys and actions through the latest frame, from the focused node's ancestors down to it
 * and back up, and keeps track of the focus. The window's input state holds the focused handle,
 * not a node, so each query looks up the drawn node that tracks it. A key goes to listeners first,
 * then to the keymap, whose action takes the same path and may end at an app-wide handler; the
 * keystroke observers hear of it last.
 */
#include "ui/input/dispatch.h"

#include "ui/keymap/keymap.h"
#include "ui/view_context.h"
#include "ui/window.h"

#include <algorithm>
#include <unordered_map>

namespace ui {
namespace {

// State kept once per app: one handler for each action type, and the observers in the order they
// subscribed.
struct InputGlobals {
  std::unordered_map<ActionTypeId, AppActionHandler> app_actions;
  struct Observer {
    std::shared_ptr<bool> alive;
    std::function<void(const KeystrokeEvent&, ViewContext&)> fn;
  };
  std::vector<Observer> keystroke_observers;
};

// Created on first use, so nothing has to be registered before a dispatch.
InputGlobals& globals(App& app) {
  if (!app.has_global<InputGlobals>()) app.set_global(InputGlobals{});
  return app.global<InputGlobals>();
}

const Interactivity* input_of(const FrameNode& node) { return node.element->interactivity.get(); }

bool is_plain_space(const Keystroke& keystroke) { return keystroke.key == "space" && keystroke.modifiers == Modifiers{}; }

// The drawn node that tracks `handle`, or -1.
int node_tracking(const Window& window, const FocusHandle& handle) {
  const Frame* frame = window.frame();
  if (!frame) return -1;
  const auto& nodes = frame->nodes();
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const Interactivity* input = input_of(nodes[i]);
    // Takes the first match in tree order; a hidden node never counts, so a handle can be focused
    // in the window and still have no node here.
    if (input && input->focus == handle && !nodes[i].hidden) return static_cast<int>(i);
  }
  return -1;
}

int focused_node(const Window& window) {
  const auto& focused = window.input().focused;
  return focused ? node_tracking(window, *focused) : -1;
}

std::vector<int> tab_stops(const Window& window) {
  std::vector<int> stops;
  if (const Frame* frame = window.frame()) {
    const auto& nodes = frame->nodes();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      const Interactivity* input = input_of(nodes[i]);
      if (input && input->focus && input->focus->tab_stop() && !nodes[i].hidden) stops.push_back(static_cast<int>(i));
    }
  }
  return stops;
}

// Steps through the tab stops in tree order and wraps round at both ends. When the focus is not on
// a stop, forwards starts at the first and backwards at the last.
void move_focus(Window& window, int step) {
  const std::vector<int> stops = tab_stops(window);
  if (stops.empty()) return;
  const int current = focused_node(window);
  auto at = std::ranges::find(stops, current);
  std::size_t next;
  if (at == stops.end()) {
    next = step > 0 ? 0 : stops.size() - 1;
  } else {
    const auto index = static_cast<std::ptrdiff_t>(at - stops.begin());
    // The count is added before the remainder so that it never goes negative: with three stops,
    // stepping back from index 0 gives (0 - 1 + 3) % 3 = 2.
    next = static_cast<std::size_t>((index + step + static_cast<std::ptrdiff_t>(stops.size())) %
                                    static_cast<std::ptrdiff_t>(stops.size()));
  }
  focus(window, *input_of(window.frame()->nodes()[stops[next]])->focus);
}

// Runs the listeners `visit` picks on the path, capture from the root, then bubble back up.
// Answers false when a listener stopped the event.
template <typename Visit>
bool run_phases(const Window& window, const std::vector<int>& path, EventContext& context, Visit&& visit) {
  const auto& nodes = window.frame()->nodes();
  const auto at = [&](int index) {
    const Interactivity* input = input_of(nodes[index]);
    // A node without interactivity lets the event through.
    if (!input) return true;
    context.set_node(&nodes[index]);
    return visit(*input, context);
  };
  context.set_phase(DispatchPhase::Capture);
  for (int index : path) {
    if (!at(index)) return false;
  }
  context.set_phase(DispatchPhase::Bubble);
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    if (!at(*it)) return false;
  }
  return true;
}

// Root first. Without a focused node the path ends at the window's content node, so listeners
// around the content still get keys and actions; it is empty without a frame.
std::vector<int> path_to(const Window& window, int focused) {
  std::vector<int> path;
  const Frame* frame = window.frame();
  if (!frame || frame->nodes().empty()) return path;
  for (int at = focused >= 0 ? focused : window.content_node(); at >= 0; at = frame->nodes()[at].parent) {
    path.push_back(at);
  }
  std::ranges::reverse(path);
  return path;
}

std::vector<std::string_view> contexts_on(const Window& window, const std::vector<int>& path) {
  std::vector<std::string_view> contexts;
  for (int index : path) {
    const Interactivity* input = input_of(window.frame()->nodes()[index]);
    if (input && input->key_context) contexts.push_back(*input->key_context);
  }
  return contexts;
}

// The focus path through one dispatch: finding the focused node scans the frame, so it is
// found again only after a listener moved the focus (the frame stays until the dispatch ends).
class FocusWay {
 public:
  explicit FocusWay(const Window& window) : window_(window) { find(); }
  const std::vector<int>& path() {
    // Compares handles, not nodes: a listener that focuses the same handle again causes no new
    // scan. A new path overwrites the one returned before, so a caller that needs the old one must
    // copy it.
    if (window_.input().focused != handle_) find();
    return path_;
  }
  // The focused node, -1 without one.
  int focused() {
    path();
    return focused_;
  }

 private:
  void find() {
    handle_ = window_.input().focused;
    focused_ = focused_node(window_);
    path_ = path_to(window_, focused_);
  }
  const Window& window_;
  std::optional<FocusHandle> handle_;
  int focused_ = -1;
  std::vector<int> path_;
};

bool run_app_action(App& app, const Action& action) {
  auto& handlers = globals(app).app_actions;
  const auto it = handlers.find(action.type_id());
  if (it == handlers.end()) return false;
  // Copied out of the map, so a handler that registers another for its own type does not destroy
  // the function being run.
  AppActionHandler handler = it->second;
  handler(action, app);
  return true;
}

// Answers whether anything handled the action. A listener that runs and propagates counts as
// handling it, yet lets the action go on up the path and then to the app-wide handler.
bool dispatch_along(Window& window, App& app, const Action& action, const std::vector<int>& path) {
  bool handled = false;
  if (!path.empty()) {
    EventContext context(window, app, DispatchPhase::Capture);
    const bool went_through = run_phases(window, path, context, [&](const Interactivity& input, EventContext& ctx) {
      for (const auto& entry : input.actions) {
        if (entry.type != action.type_id() || entry.phase != ctx.phase()) continue;
        // A listener that handles the action ends its way unless it asks to propagate.
        ctx.set_propagating(false);
        entry.listener(action, ctx);
        handled = true;
        if (!ctx.propagating()) return false;
      }
      return true;
    });
    // A listener kept the action, so the app-wide handler does not run.
    if (!went_through) return true;
  }
  return run_app_action(app, action) || handled;
}

}  // namespace

void focus(Window& window, const FocusHandle& handle) {
  // Focusing the handle that already has the focus asks for no new frame.
  if (window.input().focused == handle) return;
  window.input().focused = handle;
  window.refresh();
}

void blur(Window& window) {
  if (!window.input().focused) return;
  window.input().focused.reset();
  window.refresh();
}

bool is_focused(const Window& window, const FocusHandle& handle) {
  // Holding the handle is not enough: some drawn node must track it as well.
  return window.input().focused == handle && node_tracking(window, handle) >= 0;
}

bool contains_focused(const Window& window, const FocusHandle& handle) {
  const int target = node_tracking(window, handle);
  if (target < 0) return false;
  const auto& nodes = window.frame()->nodes();
  // Walks up from the focused node, which itself counts, so an element contains the focus when it
  // has it.
  for (int at = focused_node(window); at >= 0; at = nodes[at].parent) {
    if (at == target) return true;
  }
  return false;
}

bool focus_visible(const Window& window) { return window.input().focus_visible && focused_node(window) >= 0; }

void focus_next(Window& window) { move_focus(window, 1); }
void focus_previous(Window& window) { move_focus(window, -1); }

std::vector<int> focus_path(const Window& window) { return path_to(window, focused_node(window)); }

std::vector<std::string_view> key_context_path(const Window& window) { return contexts_on(window, focus_path(window)); }

bool dispatch_action(Window& window, App& app, const Action& action) {
  return dispatch_along(window, app, action, focus_path(window));
}

// Answers whether the key was taken: by a listener, by the text input, by a click, or by the
// keymap, where an unfinished sequence counts too.
bool dispatch_key_down(Window& window, App& app, const KeyDownEvent& event) {
  // Any key down turns the visible focus on, even one that nothing takes.
  window.input().focus_visible = true;
  FocusWay way(window);
  // A copy, because asking the way again after the focus moved replaces its path; both phases of
  // this key keep to the nodes it started with.
  const std::vector<int> path = way.path();
  KeystrokeEvent told{.keystroke = event.keystroke};
  bool taken = false;
  std::unique_ptr<Action> raised;
  if (!path.empty()) {
    const auto& nodes = window.frame()->nodes();
    EventContext context(window, app, DispatchPhase::Capture);
    const auto run = [&](int index, const Interactivity& input, EventContext& ctx) {
      ctx.set_node(&nodes[index]);
      for (const auto& entry : input.key_down) {
        if (entry.phase != ctx.phase()) continue;
        entry.listener(event, ctx);
        if (!ctx.propagating()) return false;
      }
      return true;
    };
    // Capture listeners, then the text input that edits the key, then bubble listeners.
    bool going = true;
    for (int index : path) {
      if (const Interactivity* input = input_of(nodes[index]); input && !(going = run(index, *input, context))) break;
    }
    const Interactivity* focused_input = input_of(nodes[path.back()]);
    // Asked after the capture listeners, so if one of them moved the focus, the old node neither
    // edits the key nor gets clicked. It is also false when the path ends at the content node for
    // want of a focus.
    const bool has_focus = focused_input && way.focused() == path.back();
    if (going && has_focus && focused_input->edits_key && focused_input->edits_key(event, context)) going = false;
    // Space on a focused clickable element (a button) clicks it.
    if (going && has_focus && !focused_input->click.empty() && is_plain_space(event.keystroke)) {
      const Bounds& bounds = nodes[path.back()].bounds;
      const Point centre{bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2};
      const ClickEvent click{MouseDownEvent{MouseButton::Left, centre, {}, 1}, MouseUpEvent{MouseButton::Left, centre, {}, 1}};
      EventContext click_context(window, app, DispatchPhase::Bubble);
      click_context.set_node(&nodes[path.back()]);
      // Runs over a copy of the list, so a listener that changes the list does not upset the loop.
      // Every listener runs, whatever an earlier one did.
      for (const auto& listener : std::vector(focused_input->click)) listener(click, click_context);
      going = false;
    }
    if (going) {
      context.set_phase(DispatchPhase::Bubble);
      for (auto it = path.rbegin(); it != path.rend(); ++it) {
        if (const Interactivity* input = input_of(nodes[*it]); input && !(going = run(*it, *input, context))) break;
      }
    }
    taken = !going;
  }
  // Only a key that no listener took joins the pending sequence. The contexts come from the path
  // as it is now, after any move of the focus.
  if (!taken) {
    std::vector<Keystroke>& pending = window.input().pending;
    pending.push_back(event.keystroke);
    const Keymap& map = keymap(app);
    const std::vector<std::string_view> contexts = contexts_on(window, way.path());
    KeyMatch match = map.match(pending, contexts);
    // With a binding for "a b" only, "a" waits; "c" after it makes "a c", which matches nothing,
    // so "c" is tried alone.
    if (!match.pending && !match.binding && pending.size() > 1) {
      // A sequence that went nowhere: the last key starts afresh.
      pending.assign(1, event.keystroke);
      match = map.match(pending, contexts);
    }
    // A longer sequence that may still come goes first: while one is possible, a binding that
    // already matches is not run.
    if (match.pending) {
      taken = true;
    } else {
      pending.clear();
      if (match.binding) {
        // The clone stays owned by this function until it returns, so the pointer the observers
        // are given holds while they run.
        raised = match.binding->action().boxed_clone();
        told.action = raised.get();
        told.action_ran = dispatch_along(window, app, *raised, way.path());
        // A bound key is taken even when nothing handled its action; the observers can tell from
        // action_ran.
        taken = true;
      }
    }
  }
  auto& observers = globals(app).keystroke_observers;
  // Ended subscriptions are removed here, at the next key, and not when they end.
  std::erase_if(observers, [](const auto& o) { return !*o.alive; });
  ViewContext cx(window, app);
  // The copy lets an observer subscribe others while the loop runs; they first hear the next key.
  // The flag is shared with the copies, so one ended by an earlier observer is skipped at once.
  for (const auto& observer : std::vector(observers)) {
    if (*observer.alive) observer.fn(told, cx);
  }
  return taken;
}

bool dispatch_app_action(App& app, const Action& action) { return run_app_action(app, action); }

void on_app_action(App& app, ActionTypeId type, AppActionHandler handler) {
  // A later handler for the same type replaces the earlier one.
  globals(app).app_actions[type] = std::move(handler);
}

Subscription observe_keystrokes(App& app, std::function<void(const KeystrokeEvent&, ViewContext&)> fn) {
  // The observer and its subscription share this flag; once it is false the observer is no longer
  // called.
  auto alive = std::make_shared<bool>(true);
  globals(app).keystroke_observers.push_back({alive, std::move(fn)});
  return Subscription(alive);
}

}  // namespace ui
