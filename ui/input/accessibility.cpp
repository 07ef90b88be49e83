#include "ui/input/accessibility.h"

#include "ui/input/dispatch.h"
#include "ui/window.h"

namespace ui {

std::vector<AccessibleElement> accessible_elements(const Window& window) {
  std::vector<AccessibleElement> elements;
  const Frame* frame = window.frame();
  if (!frame) return elements;
  for (const FrameNode& node : frame->nodes()) {
    const Interactivity* input = node.element->interactivity.get();
    if (!input || !input->accessibility || !input->accessibility->role || node.hidden || node.path.empty()) continue;
    const bool focusable = input->focus.has_value();
    elements.push_back({node.path, *input->accessibility, node.bounds, focusable,
                        focusable && is_focused(window, *input->focus)});
  }
  return elements;
}

}  // namespace ui
