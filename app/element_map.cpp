/*
 * Walks a drawn frame's nodes in order and keeps those with an id, not hidden and with some area
 * left inside their clip; the origin shifts a rectangle's corner, and its size stays as clipped.
 */
#include "app/element_map.h"

#ifdef ORV_TEST_HOOKS

namespace sound_app::app {

std::vector<MappedElement> mapped_elements(const ui::Frame& frame, ui::Point origin) {
  std::vector<MappedElement> mapped;
  for (const ui::FrameNode& node : frame.nodes()) {
    if (node.id.empty() || node.hidden) continue;
    const ui::Bounds visible = node.bounds.intersect(node.clip);
    if (visible.size.width <= 0 || visible.size.height <= 0) continue;
    mapped.push_back({node.path,
                      {{visible.origin.x + origin.x, visible.origin.y + origin.y}, visible.size},
                      frame.text_content(node)});
  }
  return mapped;
}

}  // namespace sound_app::app

#endif
