#pragma once

// One frame of a window: the element tree a view built, with components rendered, ids
// resolved into paths, text styles inherited and every box laid out in window coordinates.

#include <functional>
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
  Bounds clip;                 // what its clipping ancestors leave visible (for a deferred one, the window)
  int paint_index = 0;         // its place in the order of painting
  bool hidden = false;         // it or an enclosing element is invisible
  Size content_size;           // scrolling elements: the extent of their content, padding included
  int layout_node = -1;

  ElementKind kind() const { return element->kind; }
  const Style& style() const { return element->style; }
  // Text elements: the text laid out at the element's final width, when first asked for (a
  // text that no clip leaves in sight is never laid out); empty for other elements.
  const TextBlock& text() const;

 private:
  friend class Frame;
  TextMeasurer* measurer_ = nullptr;  // text elements: the frame's
  mutable std::optional<TextBlock> text_;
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
    // Puts the window's layers around the root view's element once its components are rendered;
    // the element becomes the first child of what it answers and still fills the window where it
    // does not size itself.
    std::function<AnyElement(AnyElement)> around_root = nullptr;
  };

  static std::unique_ptr<Frame> build(AnyElement root, const Inputs& inputs);

  const std::vector<FrameNode>& nodes() const { return nodes_; }
  // The root, then the deferred elements, in the order their layers are painted: each layer is
  // followed by the layers inside it, in tree order.
  const std::vector<int>& layer_roots() const { return layer_roots_; }
  // Every node in the order of painting: each layer in tree order, without the deferred
  // elements inside it, which form layers of their own.
  const std::vector<int>& paint_order() const { return paint_order_; }
  // The first element in tree order whose own id text is `id`.
  const FrameNode* find(std::string_view id) const;
  std::vector<const FrameNode*> find_all(std::string_view id) const;
  // The element whose id path ("panel/list/row-2") is `path`.
  const FrameNode* find_path(std::string_view path) const;
  // The texts of the element and everything inside it, as typed.
  std::string text_content(const FrameNode& node) const;

 private:
  friend class FrameBuilder;
  void order_layers();
  void add_layer(int root);
  std::vector<std::unique_ptr<ElementData>> owned_;
  std::vector<FrameNode> nodes_;
  std::vector<int> layer_roots_;
  std::vector<int> paint_order_;
  LayoutTree layout_;
};

// The box that clips the element's children (inside its border) on the axes that do not let
// their overflow show; nothing when both do.
std::optional<Bounds> children_clip(const FrameNode& node);
// Far enough to stand for no clipping at all.
inline constexpr Bounds kUnclipped{{-1e7f, -1e7f}, {2e7f, 2e7f}};

}  // namespace ui
