#pragma once

// Finding an element by its id inside an element of another id, where several share the inner id.

#include <string>
#include <string_view>

#include "ui/input/dispatch.h"
#include "ui/test/harness.h"

namespace ui::test {

inline const FrameNode* find_in(const Harness& h, std::string_view outer, std::string_view inner) {
  const std::string segment = "/" + std::string(outer) + "/";
  for (const FrameNode* node : h.find_all(inner)) {
    const std::string path = "/" + node->path;
    if (path.find(segment) != std::string::npos) return node;
  }
  return nullptr;
}

inline Bounds bounds_in(const Harness& h, std::string_view outer, std::string_view inner) {
  const FrameNode* node = find_in(h, outer, inner);
  return node ? node->bounds : Bounds{};
}

// The id of the focused element; empty when nothing has the focus.
inline std::string focused_id(Harness& h) {
  const std::vector<int> path = focus_path(h.window());
  return path.empty() ? "" : h.window().frame()->nodes()[static_cast<std::size_t>(path.back())].id;
}

inline Point middle(Bounds b) { return {b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2}; }

}  // namespace ui::test
