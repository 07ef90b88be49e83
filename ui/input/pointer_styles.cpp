/*
 * Decides which pointer-dependent styles apply to an element, and whether a pointer change calls
 * for a redraw. Styling reads the hovered and pressed paths and the hovered groups from the
 * window's input state; the other functions scan a frame's nodes to derive those groups or to find
 * elements that would look different.
 */
#include "ui/input/pointer_styles.h"

#include <algorithm>

#include "ui/element.h"
#include "ui/frame.h"
#include "ui/input/window_input.h"

namespace ui {
namespace {

bool contains(const std::vector<std::string>& list, std::string_view value) {
  return std::ranges::find(list, value) != list.end();
}

}  // namespace

// Later styles win where they set the same property: group hover first, then the element's own
// hover, then pressed. Group styles need no id path, so they are applied before the check for one.
void apply_pointer_styles(ElementData& element, std::string_view path, const WindowInput& input) {
  const Interactivity* interactivity = element.interactivity.get();
  if (!interactivity) return;
  for (const auto& entry : interactivity->group_hover_styles) {
    if (contains(input.hovered_groups, entry.group)) entry.style(element.style);
  }
  if (path.empty()) return;
  if (interactivity->hover_style && contains(input.hovered, path)) interactivity->hover_style(element.style);
  if (interactivity->active_style && contains(input.pressed, path)) interactivity->active_style(element.style);
}

// Each group is listed once, in the order its first hovered member appears in the frame.
std::vector<std::string> hovered_groups(const Frame& frame, const std::vector<std::string>& hovered_paths) {
  std::vector<std::string> groups;
  for (const FrameNode& node : frame.nodes()) {
    const Interactivity* interactivity = node.element->interactivity.get();
    if (!interactivity || !interactivity->group || node.path.empty()) continue;
    if (contains(hovered_paths, node.path) && !contains(groups, *interactivity->group)) {
      groups.push_back(*interactivity->group);
    }
  }
  return groups;
}

bool has_active_styles(const Frame& frame, const std::vector<std::string>& paths) {
  return std::ranges::any_of(frame.nodes(), [&](const FrameNode& node) {
    const Interactivity* interactivity = node.element->interactivity.get();
    return interactivity && interactivity->active_style && contains(paths, node.path);
  });
}

// An empty group list answers false, so no redraw is asked for when no group changed.
bool styles_by_groups(const Frame& frame, const std::vector<std::string>& groups) {
  return std::ranges::any_of(frame.nodes(), [&](const FrameNode& node) {
    const Interactivity* interactivity = node.element->interactivity.get();
    return interactivity && std::ranges::any_of(interactivity->group_hover_styles, [&](const auto& entry) {
             return contains(groups, entry.group);
           });
  });
}

}  // namespace ui
