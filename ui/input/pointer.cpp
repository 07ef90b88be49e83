/*
 * Turns pointer events into calls on the listeners of the boxes in the window's latest frame. A
 * dispatch hit-tests the position, brings hover up to date for presses, releases and moves, then
 * runs capture and bubble over the resulting nodes with one shared context. Between dispatches the
 * window's input state keeps what is hovered, pressed and grabbed as id paths, because node
 * indices mean something only within one frame. A press sets the grab, moves are also delivered to
 * it, and the release clears it and raises clicks.
 */
#include "ui/input/pointer.h"

#include "ui/input/dispatch.h"
#include "ui/input/pointer_styles.h"
#include "ui/input/window_listeners.h"
#include "ui/view_context.h"
#include "ui/window.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <functional>
#include <ranges>
#include <span>

namespace ui {
namespace {

const Interactivity* input_of(const FrameNode& node) { return node.element->interactivity.get(); }

bool occludes(const FrameNode& node) {
  const Interactivity* input = input_of(node);
  return input && input->occlude;
}

// The nodes under the pointer that are not occluded, topmost first.
std::vector<int> hovered_nodes(const Window& window, Point position) {
  // Say box 0 holds siblings 1 and 2, 2 occludes and holds 3, and all lie under the pointer,
  // painted in number order. The hits are 3, 2, 1, 0. Those down to the occluder, 3 and 2, stay; 1
  // goes because the walk up from 2 reaches 0 without meeting it; 0 stays. The frame must exist,
  // which the dispatch functions check first.
  std::vector<int> hits = hit_test(window, position);
  const auto& nodes = window.frame()->nodes();
  auto occluder = std::ranges::find_if(hits, [&](int i) { return occludes(nodes[i]); });
  if (occluder != hits.end()) {
    // The occluding box and what encloses it stay; what lies beneath does not.
    const int top = *occluder;
    std::vector<int> kept(hits.begin(), occluder + 1);
    for (auto it = occluder + 1; it != hits.end(); ++it) {
      for (int at = top; at >= 0; at = nodes[at].parent) {
        if (at == *it) {
          kept.push_back(*it);
          break;
        }
      }
    }
    hits = std::move(kept);
  }
  return hits;
}

// Nodes without an id path are skipped, so they can never count as hovered, pressed or grabbed.
std::vector<std::string> paths_of(const Window& window, std::span<const int> indices) {
  std::vector<std::string> paths;
  for (int i : indices) {
    const FrameNode& node = window.frame()->nodes()[i];
    if (!node.path.empty()) paths.push_back(node.path);
  }
  return paths;
}

std::vector<std::string> sorted(std::vector<std::string> list) {
  std::ranges::sort(list);
  return list;
}

bool contains(const std::vector<std::string>& paths, std::string_view path) {
  return std::ranges::find(paths, path) != paths.end();
}

// The hovered nodes plus the grabbing ones of this frame, topmost first.
std::vector<int> receivers(const Window& window, std::vector<int> hovered) {
  std::vector<int> nodes = std::move(hovered);
  const auto& grab = window.input().grab;
  if (grab.empty()) return nodes;
  const auto& all = window.frame()->nodes();
  std::vector<int> grabbed;
  for (std::size_t i = 0; i < all.size(); ++i) {
    // The grab is matched by path, so it survives a redraw between press and release; a grabbed
    // element that is gone from the frame simply drops out. Nodes already hovered are passed over
    // so that no listener hears the event twice.
    if (!all[i].path.empty() && contains(grab, all[i].path) && std::ranges::find(nodes, static_cast<int>(i)) == nodes.end()) {
      grabbed.push_back(static_cast<int>(i));
    }
  }
  std::ranges::sort(grabbed, std::greater<>(), [&](int i) { return all[i].paint_index; });
  // Grabbed nodes go in front, so they are the last to capture and the first to bubble.
  nodes.insert(nodes.begin(), grabbed.begin(), grabbed.end());
  return nodes;
}

// Capture from the bottom up, then bubble from the top down; false when a listener stopped.
template <typename Event, typename Pick>
bool run_mouse(const Window& window, const std::vector<int>& topmost_first, EventContext& context, const Event& event,
               Pick&& pick) {
  const auto& nodes = window.frame()->nodes();
  const auto visit = [&](int index) {
    const Interactivity* input = input_of(nodes[index]);
    if (!input) return true;
    context.set_node(&nodes[index]);
    for (const auto& entry : pick(*input)) {
      // An entry registered for the other phase waits for its own pass, or was already heard in
      // it.
      if (entry.phase != context.phase()) continue;
      entry.listener(event, context);
      // The context is shared by both passes, so stopping in capture also keeps the bubble pass
      // from running.
      if (!context.propagating()) return false;
    }
    return true;
  };
  context.set_phase(DispatchPhase::Capture);
  for (auto it = topmost_first.rbegin(); it != topmost_first.rend(); ++it) {
    if (!visit(*it)) return false;
  }
  context.set_phase(DispatchPhase::Bubble);
  for (int index : topmost_first) {
    if (!visit(index)) return false;
  }
  return true;
}

// `now`: the hovered nodes, topmost first. A dispatch hit-tests once: listeners may ask for a
// frame, but the window draws it only after the dispatch.
void update_hover(Window& window, App& app, std::span<const int> now) {
  if (!window.frame()) return;
  std::vector<std::string> paths = paths_of(window, now);
  WindowInput& input = window.input();
  // Most moves stay over the same boxes and end here, without a walk over the frame.
  if (paths == input.hovered) return;
  // A change of what is hovered redraws when an element reacts to hover.
  bool redraw = false;
  const auto& nodes = window.frame()->nodes();
  for (const FrameNode& node : nodes) {
    const Interactivity* interactivity = input_of(node);
    if (!interactivity || node.path.empty()) continue;
    // Old and new state are compared per element, so a listener hears only its own enter or leave,
    // and a mere change of stacking order tells nobody.
    const bool was = contains(input.hovered, node.path);
    const bool is = contains(paths, node.path);
    if (was == is) continue;
    redraw = redraw || interactivity->tracks_hover;
    if (interactivity->hover) {
      EventContext context(window, app, DispatchPhase::Bubble);
      interactivity->hover(is, context);
    }
  }
  // Stored after the hover listeners have run: until then `is_hovered` answers with the previous
  // state.
  input.hovered = std::move(paths);
  std::vector<std::string> groups = hovered_groups(*window.frame(), input.hovered);
  if (groups != input.hovered_groups) {
    std::vector<std::string> changed;
    // The set difference needs sorted input, hence the sorted copies. Going from groups a, b to b,
    // c leaves a, c: only elements styled by those two can look different, so b alone asks for no
    // redraw.
    std::ranges::set_symmetric_difference(sorted(groups), sorted(input.hovered_groups), std::back_inserter(changed));
    redraw = redraw || styles_by_groups(*window.frame(), changed);
    input.hovered_groups = std::move(groups);
  }
  if (redraw) window.refresh();
}

// Each press is measured against the one before it, not the first of the series. Presses of one
// button on the same spot at 0, 400 and 800 ms count 1, 2, 3; a fourth at 1400 ms is 600 ms after
// the third and starts again at 1. Both limits are inclusive.
int count_clicks(WindowInput& input, const MouseDownEvent& event, Duration now) {
  auto& last = input.last_press;
  const bool near = last && last->button == event.button && now - last->time <= kMultiClickInterval &&
                    std::hypot(event.position.x - last->position.x, event.position.y - last->position.y) <=
                        kMultiClickDistance;
  const int count = near ? last->count + 1 : 1;
  last = WindowInput::Press{event.button, event.position, now, count};
  return count;
}

}  // namespace

// Walks the paint order backwards, so the result is topmost first, an order the callers rely on.
// Without a frame nothing is hit.
std::vector<int> hit_test(const Window& window, Point position) {
  std::vector<int> hits;
  const Frame* frame = window.frame();
  if (!frame) return hits;
  const auto& nodes = frame->nodes();
  const std::vector<int>& order = frame->paint_order();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const FrameNode& node = nodes[*it];
    if (!node.hidden && node.bounds.contains(position) && node.clip.contains(position)) hits.push_back(*it);
  }
  return hits;
}

void dispatch_mouse_down(Window& window, App& app, MouseDownEvent event) {
  if (!window.frame()) return;
  WindowInput& input = window.input();
  event.click_count = count_clicks(input, event, app.now());
  input.focus_visible = false;
  const std::vector<int> hovered = hovered_nodes(window, event.position);
  // The press brings hover up to date itself, since it may land where no move was reported.
  update_hover(window, app, hovered);
  // Set before the listeners run, so they already see the press as held.
  input.grab = paths_of(window, hovered);
  input.pressed = input.grab;
  input.press_event = event;
  if (has_active_styles(*window.frame(), input.pressed)) window.refresh();
  // Taken before the listeners so that a focus change made by one of them can be told apart below.
  const std::optional<FocusHandle> focused_before = input.focused;
  EventContext context(window, app, DispatchPhase::Capture);
  run_mouse(window, hovered, context, event, [](const Interactivity& i) -> const auto& { return i.mouse_down; });
  // Only a prevented default keeps focus where it is; a listener that merely stops propagation
  // does not.
  if (context.default_prevented() || hovered.empty()) return;
  // A listener that moved the focus (a double click that opens a sheet and focuses its field)
  // keeps it.
  if (window.input().focused != focused_before) return;
  // The nearest focusable element around the topmost box takes focus.
  const auto& nodes = window.frame()->nodes();
  // The search follows parents, not the hit list, so a focusable box that only lies beneath the
  // topmost one never takes focus. Hidden ancestors are passed over.
  for (int at = hovered.front(); at >= 0; at = nodes[at].parent) {
    const Interactivity* interactivity = input_of(nodes[at]);
    if (interactivity && interactivity->focus && !nodes[at].hidden) {
      focus(window, *interactivity->focus);
      break;
    }
  }
}

void dispatch_mouse_up(Window& window, App& app, MouseUpEvent event) {
  if (!window.frame()) return;
  WindowInput& input = window.input();
  // The release carries the count of its press, so the release of a double click also says 2.
  if (input.press_event) event.click_count = input.press_event->click_count;
  const std::vector<int> hovered = hovered_nodes(window, event.position);
  const std::vector<int> targets = receivers(window, hovered);
  EventContext context(window, app, DispatchPhase::Capture);
  // Window-wide listeners come first; if they or a box listener stop the event, no click follows
  // either.
  const bool go_on = run_window_mouse_up(window, context, event) &&
                     run_mouse(window, targets, context, event, [](const Interactivity& i) -> const auto& { return i.mouse_up; });

  // A click: pressed and released over the same element.
  const std::vector<std::string> pressed = std::move(input.pressed);
  const std::optional<MouseDownEvent> down = input.press_event;
  input.grab.clear();
  input.pressed.clear();
  if (has_active_styles(*window.frame(), pressed)) window.refresh();
  input.press_event.reset();
  if (go_on && down && down->button == event.button) {
    const ClickEvent click{*down, event};
    EventContext click_context(window, app, DispatchPhase::Bubble);
    const auto& nodes = window.frame()->nodes();
    for (int index : hovered) {
      const Interactivity* interactivity = input_of(nodes[index]);
      // Clicks go to hovered nodes, not to grabbed ones, so a release elsewhere clicks nothing it
      // left. Pressing on row a and releasing on row b of one list clicks neither row, but does
      // click the list, which was under the pointer both times.
      if (!interactivity || interactivity->click.empty() || !contains(pressed, nodes[index].path)) continue;
      click_context.set_node(&nodes[index]);
      // All click listeners of one element run; stopping propagation only spares the elements
      // after it.
      for (const auto& listener : interactivity->click) listener(click, click_context);
      if (!click_context.propagating()) break;
    }
  }
  update_hover(window, app, hovered);
}

void dispatch_mouse_move(Window& window, App& app, const MouseMoveEvent& event) {
  if (!window.frame()) return;
  const Size size = window.viewport_size();
  const bool inside = Bounds{{0, 0}, size}.contains(event.position);
  std::vector<int> hovered = hovered_nodes(window, event.position);
  // Outside the viewport nothing is hovered, though the grab below still gets the move. This must
  // precede the next line, which moves away the vector the span looks into.
  update_hover(window, app, inside ? std::span<const int>(hovered) : std::span<const int>());
  const std::vector<int> targets = receivers(window, std::move(hovered));
  EventContext context(window, app, DispatchPhase::Capture);
  if (!run_window_mouse_move(window, context, event)) return;
  run_mouse(window, targets, context, event, [](const Interactivity& i) -> const auto& { return i.mouse_move; });
}

void dispatch_scroll_wheel(Window& window, App& app, const ScrollWheelEvent& event) {
  if (!window.frame()) return;
  EventContext context(window, app, DispatchPhase::Capture);
  // Takes the raw hits, without occlusion or grab, so a box that wants the wheel for itself has to
  // stop propagation.
  run_mouse(window, hit_test(window, event.position), context, event,
            [](const Interactivity& i) -> const auto& { return i.scroll_wheel; });
}

void dispatch_pinch(Window& window, App& app, const PinchEvent& event) {
  if (!window.frame()) return;
  EventContext context(window, app, DispatchPhase::Capture);
  run_mouse(window, hit_test(window, event.position), context, event, [](const Interactivity& i) -> const auto& { return i.pinch; });
}

void dispatch_mouse_exit(Window& window, App& app) { update_hover(window, app, {}); }

bool is_hovered(const Window& window, std::string_view path) { return contains(window.input().hovered, path); }

// Reads the hover state left by the last dispatch, so an element without an id path never sets the
// cursor.
CursorStyle current_cursor(const Window& window) {
  const Frame* frame = window.frame();
  if (!frame) return CursorStyle::Arrow;
  for (int index : frame->paint_order() | std::views::reverse) {
    const FrameNode& node = frame->nodes()[index];
    const Interactivity* interactivity = input_of(node);
    if (interactivity && interactivity->cursor && !node.path.empty() && is_hovered(window, node.path)) {
      return *interactivity->cursor;
    }
  }
  return CursorStyle::Arrow;
}

}  // namespace ui
