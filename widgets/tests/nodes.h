#pragma once

// Finding an element by its id inside an element of another id, where several share the inner id.

#include <string>
#include <string_view>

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

inline Point middle(Bounds b) { return {b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2}; }

}  // namespace ui::test
