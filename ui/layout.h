#pragma once

// The flexbox engine: lays out a tree of styled boxes. Boxes are border boxes (padding and
// border count inside a given width); a container without `flex` lays its children out as a
// column that stretches them across its width. Leaves may carry a measure function (texts).

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "ui/geometry.h"
#include "ui/style.h"

namespace ui {

class LayoutTree {
 public:
  // Content size of a measured leaf for a known inner width, or for an available inner width
  // (possibly infinite) when the width is not known; sets `constrained` when the available
  // width changed the answer (a text wrapped).
  using MeasureFn = std::function<Size(int node, std::optional<float> known_width, float available_width,
                                       bool& constrained)>;

  LayoutTree();
  ~LayoutTree();

  // A leaf that is `measured` takes its content size from the measure function.
  int add(const Style* style, bool measured = false);
  // Gives `parent` its children, in order (once per parent).
  void set_children(int parent, std::span<const int> children);
  void reserve(std::size_t n) { nodes_.reserve(n); }

  // Lays the tree out with `root` filling `viewport` unless its own style sizes it.
  void compute(int root, Size viewport, const MeasureFn& measure);
  // Border box of a node relative to its parent's border box.
  Bounds local_bounds(int node) const { return {nodes_[node].position, nodes_[node].size}; }

 private:
  struct Known {
    std::optional<float> width;
    std::optional<float> height;
  };
  // A measurement. One that the available space did not constrain holds for any available
  // space at least as large as its result.
  struct CacheEntry {
    Known known;
    Size available;
    Size result;
    bool constrained;
  };
  struct Node {
    const Style* style;
    bool measured = false;
    int first_child = 0;  // into children_
    int child_count = 0;
    Point position;
    Size size;
    std::array<CacheEntry, 4> cache;
    int cache_size = 0;
    int cache_next = 0;
  };
  struct Item;
  struct Line;
  // What a flex container works with: one per depth of the tree, reused by every container
  // at that depth, so that a layout allocates per level rather than per container.
  struct Scratch {
    std::vector<Item> items;
    std::vector<int> absolute_children;
    std::vector<Line> lines;
  };

  std::span<const int> children_of(const Node& node) const {
    return {children_.data() + node.first_child, static_cast<std::size_t>(node.child_count)};
  }

  Size compute_node(int node, Known known, Size available, bool perform);
  Size compute_leaf(int node, Known known, Size available);
  Size compute_flex(int node, Known known, Size available, bool perform);
  void place_absolute(int node, int child, Size outer);
  Item make_item(int child, bool row, Known inner, Size inner_available, bool container_is_block,
                 Align container_align);
  float auto_min_main(const Item& item, bool row, Size inner_available);
  void apply_auto_min(Item& item, bool row, Size inner_available);

  std::vector<Node> nodes_;
  std::vector<int> children_;
  const MeasureFn* measure_ = nullptr;
  std::deque<Scratch> scratch_;  // a deque: growing it keeps each level where it is
  std::size_t depth_ = 0;
  bool constrained_ = false;  // the node being computed depends on its available space
};

}  // namespace ui
