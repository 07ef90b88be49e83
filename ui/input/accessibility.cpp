/*
 * Turns the window's latest frame into what assistive tools read, and carries a value they set
 * back to the element's own setter. Both directions use the same test of which nodes are seen, so
 * a value can only reach an element that the listing would show.
 */
#include "ui/input/accessibility.h"

#include <algorithm>
#include <cmath>

#include "ui/input/dispatch.h"
#include "ui/view_context.h"
#include "ui/window.h"

namespace ui {
namespace {

// The element's accessibility when assistive tools see it: it declares a role and is drawn.
const Accessibility* seen_accessibility(const FrameNode& node) {
  const Interactivity* input = node.element->interactivity.get();
  // A node without an id has an empty path and is left out, since the path is what a tool names it
  // by.
  if (!input || !input->accessibility || !input->accessibility->role || node.hidden || node.path.empty()) return nullptr;
  return &*input->accessibility;
}

}  // namespace

std::vector<AccessibleElement> accessible_elements(const Window& window) {
  std::vector<AccessibleElement> elements;
  const Frame* frame = window.frame();
  if (!frame) return elements;
  for (const FrameNode& node : frame->nodes()) {
    const Accessibility* accessibility = seen_accessibility(node);
    if (!accessibility) continue;
    const std::optional<FocusHandle>& focus = node.element->interactivity->focus;
    elements.push_back({node.path, *accessibility, node.bounds, focus.has_value(), focus && is_focused(window, *focus)});
  }
  return elements;
}

bool dispatch_accessible_value(Window& window, App& app, std::string_view path, double value) {
  const Frame* frame = window.frame();
  // NaN is refused here because it would pass through the clamping below unchanged.
  if (!frame || std::isnan(value)) return false;
  for (const FrameNode& node : frame->nodes()) {
    const Accessibility* accessibility = seen_accessibility(node);
    if (!accessibility || node.path != path) continue;
    const Interactivity* input = node.element->interactivity.get();
    // The first seen node with the path decides; a refusal does not go on to look for another.
    if (!accessibility->value || accessibility->disabled || !input->set_accessible_value) return false;
    // Written without std::clamp, which a range with min above max would make undefined.
    const double clamped = std::min(std::max(value, accessibility->value->min), accessibility->value->max);
    // The setter runs with its own node set on the context, as a bubble listener would.
    EventContext context(window, app, DispatchPhase::Bubble);
    context.set_node(&node);
    input->set_accessible_value(clamped, context);
    return true;
  }
  return false;
}

}  // namespace ui
