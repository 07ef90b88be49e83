#pragma once

// One frame of a window: the element tree a view built, with components rendered, ids
// resolved into paths, text styles inherited and every box laid out in window coordinates.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/element.h"
#include "ui/geometry.h"
#include "ui/layout.h"
#include "ui/style.h"
#include "ui/text_layout.h"

namespace ui {

class App;
class Window;

struct FrameNode {
  ElementData* element = nullptr;
  int parent = -1;
  std::vector<int> children;
  std::string id;    // the element's own id text; empty without one
  std::string path;  // with an id: the ids from the root down to this element, joined by "/"
  std::string_view type_path;  // the component whose render made the element, if any
  TextStyle text_style;        // in force at the element
  Bounds bounds;               // border box, window coordinates
  bool hidden = false;         // it or an enclosing element is invisible
  TextBlock text;              // text elements: laid out at their final width
  Size content_size;           // scrolling elements: the extent of their content, padding included
  int layout_node = -1;

  ElementKind kind() const { return element->kind; }
  const Style& style() const { return element->style; }
};

// What the frame builder tells the window while a frame is built, for keyed state.
struct BuildState {
  std::string key_prefix;  // ids and component type paths of the enclosing elements
  std::uint64_t component = 0;  // serial of the component being rendered, 0 outside one
  const TextStyle* text_style = nullptr;
};

class Frame {
 public:
  struct Inputs {
    Size viewport;
    TextMeasurer* measurer = nullptr;
    float rem_size = 16;
    Window* window = nullptr;  // components render only with a window
    App* app = nullptr;
  };

  static std::unique_ptr<Frame> build(AnyElement root, const Inputs& inputs);

  const std::vector<FrameNode>& nodes() const { return nodes_; }
  // The first element in tree order whose own id text is `id`.
  const FrameNode* find(std::string_view id) const;
  std::vector<const FrameNode*> find_all(std::string_view id) const;
  // The element whose id path ("panel/list/row-2") is `path`.
  const FrameNode* find_path(std::string_view path) const;
  // The texts of the element and everything inside it, as typed.
  std::string text_content(const FrameNode& node) const;

 private:
  friend class FrameBuilder;
  std::vector<std::unique_ptr<ElementData>> owned_;
  std::vector<FrameNode> nodes_;
  LayoutTree layout_;
};

}  // namespace ui
