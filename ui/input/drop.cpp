#include "ui/input/drop.h"

#include "ui/input/pointer.h"
#include "ui/services/links.h"
#include "ui/view_context.h"
#include "ui/window.h"

#include <algorithm>

namespace ui {
namespace {

// The id paths of the elements under the pointer that take drops, topmost first.
std::vector<int> drop_targets(const Window& window, Point position) {
  std::vector<int> targets;
  for (int index : hit_test(window, position)) {
    const Interactivity* input = window.frame()->nodes()[index].element->interactivity.get();
    if (input && input->drop) targets.push_back(index);
  }
  return targets;
}

}  // namespace

void dispatch_file_drag(Window& window, App&, Point position, bool inside) {
  if (!window.frame()) return;
  std::vector<std::string> over;
  if (inside) {
    for (int index : drop_targets(window, position)) {
      const std::string& path = window.frame()->nodes()[index].path;
      if (!path.empty()) over.push_back(path);
    }
  }
  if (over == window.input().drag_over) return;
  window.input().drag_over = std::move(over);
  window.refresh();
}

bool dispatch_file_drop(Window& window, App& app, Point position, const std::vector<std::string>& urls) {
  dispatch_file_drag(window, app, position, false);
  if (!window.frame()) return false;
  std::vector<std::filesystem::path> paths;
  for (const std::string& url : urls) {
    if (auto path = dropped_file_path(url)) paths.emplace_back(*path);
  }
  if (paths.empty()) return false;
  // While a drag is held, the window sees no pointer moves (the drag's source holds the pointer),
  // so the views that place a drop by where the pointer last was learn where it is now.
  dispatch_mouse_move(window, app, MouseMoveEvent{.position = position, .modifiers = {}, .pressed = std::nullopt});
  EventContext context(window, app, DispatchPhase::Bubble);
  bool taken = false;
  for (int index : drop_targets(window, position)) {
    const FrameNode& node = window.frame()->nodes()[index];
    context.set_node(&node);
    node.element->interactivity->drop(paths, context);
    taken = true;
    if (!context.propagating()) break;
  }
  return taken;
}

bool is_drag_over(const Window& window, std::string_view path) {
  return std::ranges::find(window.input().drag_over, path) != window.input().drag_over.end();
}

}  // namespace ui
