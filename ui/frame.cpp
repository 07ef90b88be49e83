#include "ui/frame.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <unordered_map>

#include <fmt/format.h>

#include "ui/input/pointer_styles.h"
#include "ui/log.h"
#include "ui/view_context.h"
#include "ui/window.h"

namespace ui {

namespace {

// Tells apart the children of one element that carry the same id: the second "row" is
// "row#2". Most elements have at most one child with an id, which needs no table.
class SiblingIds {
 public:
  // How many of the children so far, this one included, carry `id`.
  int count(const std::string& id) {
    if (!first_) {
      first_ = id;
      return 1;
    }
    if (counts_.empty()) counts_.emplace(*first_, 1);
    return ++counts_[id];
  }

 private:
  std::optional<std::string> first_;
  std::unordered_map<std::string, int> counts_;
};

// The shift along one axis that keeps a box placed at `placed`, `length` long, `edge` inside a
// window `window` long: back from the far edge, but never past the near one.
float shift_inside(float placed, float length, float window, float edge) {
  const float back = std::min(0.0f, window - edge - (placed + length));
  return std::max(back, edge - placed);
}

Point kept_inside(const Bounds& box, float edge, Size window) {
  return {box.origin.x + shift_inside(box.origin.x, box.size.width, window.width, edge),
          box.origin.y + shift_inside(box.origin.y, box.size.height, window.height, edge)};
}

}  // namespace

class FrameBuilder {
 public:
  FrameBuilder(Frame& frame, const Frame::Inputs& inputs)
      : frame_(frame), inputs_(inputs), state_(inputs.window ? &inputs.window->build_state() : &local_state_) {}

  void build(AnyElement root) {
    TextStyle base;
    std::unique_ptr<ElementData> data = resolve(std::move(root), base);
    std::string_view content_type;
    if (inputs_.around_root) {
      // As the root it would take the whole window where it sets no size of its own.
      if (data->style.width.is_auto()) data->style.width = relative(1);
      if (data->style.height.is_auto()) data->style.height = relative(1);
      content_type = std::exchange(last_type_path_, {});
      data = resolve(inputs_.around_root(AnyElement(std::move(data))), base);
    }
    std::string id = data->id ? data->id->text() : std::string();
    add(std::move(data), -1, base, false, std::move(id), 1);
    const std::vector<int>& top = frame_.nodes_.front().children;
    if (inputs_.around_root && !top.empty()) frame_.nodes_[top.front()].type_path = content_type;
  }

 private:
  // Renders components until a plain element stands in their place.
  std::unique_ptr<ElementData> resolve(AnyElement element, const TextStyle& inherited) {
    std::unique_ptr<ElementData> data = element.release();
    while (data && data->kind == ElementKind::Component) {
      last_type_path_ = data->type_path;
      if (!inputs_.window || !inputs_.app) {
        detail::log(detail::LogLevel::Error,
                    fmt::format("component {} drawn without a window", data->type_path));
        data = std::make_unique<ElementData>();
        break;
      }
      const std::size_t saved_prefix = state_->key_prefix.size();
      const std::uint64_t saved_component = state_->component;
      const TextStyle* saved_style = state_->text_style;
      state_->key_prefix += '/';
      state_->key_prefix += data->type_path;
      if (!data->key_scope.empty()) {
        state_->key_prefix += '#';
        state_->key_prefix += data->key_scope;
      }
      state_->component = ++component_serial_;
      state_->text_style = &inherited;
      ViewContext cx(*inputs_.window, *inputs_.app);
      AnyElement rendered = data->render(cx);
      state_->key_prefix.resize(saved_prefix);
      state_->component = saved_component;
      state_->text_style = saved_style;
      data = rendered.release();
    }
    if (!data) data = std::make_unique<ElementData>();
    return data;
  }

  // `id` is the element's id text, empty without one; `id_count` how many of its siblings up
  // to it carry that id.
  int add(std::unique_ptr<ElementData> data, int parent, const TextStyle& inherited, bool hidden,
          std::string id, int id_count) {
    const int index = static_cast<int>(frame_.nodes_.size());
    // The path of the element, or of the nearest enclosing one with an id.
    const std::size_t saved_path = path_.size();
    std::string_view segment;
    if (!id.empty() || id_count > 1) {
      if (!path_.empty()) path_ += '/';
      const std::size_t segment_start = path_.size();
      path_ += id;
      if (id_count > 1) fmt::format_to(std::back_inserter(path_), "#{}", id_count);
      segment = std::string_view(path_).substr(segment_start);
    }
    const std::string_view node_path = segment.empty() ? std::string_view() : std::string_view(path_);
    if (inputs_.window) apply_pointer_styles(*data, node_path, inputs_.window->input());
    // A deferred element is an overlay (a popover, menu or tooltip): it looks the same wherever
    // it opens, so it starts from the window's text style rather than its opener's.
    std::optional<TextStyle> window_style;
    if (data->style.deferred && parent >= 0) window_style = frame_.nodes_.front().text_style;
    frame_.nodes_.emplace_back();
    {
      FrameNode& node = frame_.nodes_.back();
      node.element = data.get();
      node.parent = parent;
      node.type_path = std::exchange(last_type_path_, {});
      node.text_style = window_style ? std::move(*window_style) : inherited;
      node.text_style.refine(data->style.text, inputs_.rem_size);
      node.hidden = hidden || !data->style.visible;
      node.id = std::move(id);
      node.path = node_path;
    }
    if (parent >= 0) frame_.nodes_[parent].children.push_back(index);
    frame_.nodes_[index].children.reserve(data->children.size());

    const std::size_t saved_prefix = state_->key_prefix.size();
    if (!segment.empty()) {
      state_->key_prefix += '/';
      state_->key_prefix += segment;
    }
    const TextStyle style = frame_.nodes_[index].text_style;
    const bool child_hidden = frame_.nodes_[index].hidden;
    SiblingIds siblings;
    for (AnyElement& child : data->children) {
      std::unique_ptr<ElementData> resolved = resolve(std::move(child), style);
      std::string child_id;
      int count = 1;
      if (resolved->id) {
        child_id = resolved->id->text();
        count = siblings.count(child_id);
        if (count > 1) {
          detail::log(detail::LogLevel::Debug,
                      fmt::format("duplicate element id {}", path_.empty() ? child_id : path_ + "/" + child_id));
        }
      }
      add(std::move(resolved), index, style, child_hidden, std::move(child_id), count);
    }
    state_->key_prefix.resize(saved_prefix);
    path_.resize(saved_path);
    data->children.clear();
    frame_.owned_.push_back(std::move(data));
    return index;
  }

  Frame& frame_;
  const Frame::Inputs& inputs_;
  BuildState local_state_;
  BuildState* state_;
  std::uint64_t component_serial_ = 0;
  std::string_view last_type_path_;
  std::string path_;
};

std::unique_ptr<Frame> Frame::build(AnyElement root, const Inputs& inputs) {
  auto frame = std::make_unique<Frame>();
  // Most frames have as many elements as the window's last one: room for those saves moving
  // the nodes as they grow.
  const Frame* last = inputs.window ? inputs.window->frame() : nullptr;
  frame->nodes_.reserve(std::max<std::size_t>(256, last ? last->nodes().size() : 0));
  FrameBuilder(*frame, inputs).build(std::move(root));
  // The layout tree holds the nodes in the frame's order.
  LayoutTree& layout = frame->layout_;
  layout.reserve(frame->nodes_.size());
  for (FrameNode& node : frame->nodes_) node.layout_node = layout.add(&node.style(), node.kind() == ElementKind::Text);
  for (const FrameNode& node : frame->nodes_) layout.set_children(node.layout_node, node.children);
  // Layout asks for most texts twice in a row at one width (for the size of the box, then
  // for its place): the last answer per text is kept.
  struct Measured {
    std::optional<float> wrap;
    TextExtent extent;
  };
  std::vector<std::optional<Measured>> last_measured(frame->nodes_.size());
  const LayoutTree::MeasureFn measure = [&nodes = frame->nodes_, &last_measured, measurer = inputs.measurer](
                                            int index, std::optional<float> known_width, float available_width,
                                            bool& constrained) {
    const FrameNode& node = nodes[index];
    std::optional<float> wrap = known_width;
    if (!wrap && std::isfinite(available_width)) wrap = available_width;
    std::optional<Measured>& last = last_measured[index];
    if (!last || last->wrap != wrap) {
      last = Measured{wrap, measure_text(node.element->text, node.element->runs, node.text_style, wrap, *measurer)};
    }
    constrained = last->extent.wrapped && !known_width;
    return last->extent.size;
  };
  layout.compute(frame->nodes_.front().layout_node, inputs.viewport, measure);
  for (FrameNode& node : frame->nodes_) {
    Bounds local = frame->layout_.local_bounds(node.layout_node);
    if (node.parent >= 0) {
      const FrameNode& parent = frame->nodes_[node.parent];
      Point origin = parent.bounds.origin;
      const Style& ps = parent.style();
      if (ps.overflow_x == Overflow::Scroll) origin.x -= ps.scroll_offset.x;
      if (ps.overflow_y == Overflow::Scroll) origin.y -= ps.scroll_offset.y;
      local.origin = {origin.x + local.origin.x, origin.y + local.origin.y};
    }
    // What lies inside moves with it: each node is placed from its parent's bounds.
    if (const std::optional<float> edge = node.style().window_edge) {
      local.origin = kept_inside(local, *edge, inputs.viewport);
    }
    node.bounds = local;
    if (node.parent < 0 || node.style().deferred) {
      node.clip = kUnclipped;
    } else {
      const FrameNode& parent = frame->nodes_[node.parent];
      const std::optional<Bounds> inner = children_clip(parent);
      node.clip = inner ? parent.clip.intersect(*inner) : parent.clip;
    }
    const Style& s = node.style();
    if (s.overflow_x == Overflow::Scroll || s.overflow_y == Overflow::Scroll) {
      Size extent;
      for (int child : node.children) {
        const Bounds b = frame->layout_.local_bounds(frame->nodes_[child].layout_node);
        extent.width = std::max(extent.width, b.right() - s.border_width.left + s.padding.right);
        extent.height = std::max(extent.height, b.bottom() - s.border_width.top + s.padding.bottom);
      }
      node.content_size = extent;
    }
    if (node.kind() == ElementKind::Text) node.measurer_ = inputs.measurer;
  }
  frame->order_layers();
  return frame;
}

const TextBlock& FrameNode::text() const {
  if (!text_) {
    const float width = bounds.size.width;
    text_ = measurer_ ? layout_text(element->text, element->runs, text_style, width, width, *measurer_) : TextBlock{};
  }
  return *text_;
}

void Frame::order_layers() {
  layer_roots_.clear();
  paint_order_.clear();
  paint_order_.reserve(nodes_.size());
  add_layer(0);
}

// A layer is painted whole, then each deferred element met inside it as a layer of its own, so
// that a popover inside a dialog stays above the dialog and below a later one.
void Frame::add_layer(int root) {
  layer_roots_.push_back(root);
  std::vector<int> inner_layers;
  std::vector<int> pending{root};
  while (!pending.empty()) {
    const int index = pending.back();
    pending.pop_back();
    if (index != root && nodes_[index].style().deferred) {
      inner_layers.push_back(index);
      continue;
    }
    nodes_[index].paint_index = static_cast<int>(paint_order_.size());
    paint_order_.push_back(index);
    const std::vector<int>& children = nodes_[index].children;
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  for (int layer : inner_layers) add_layer(layer);
}

std::optional<Bounds> children_clip(const FrameNode& node) {
  const Style& s = node.style();
  const bool clip_x = s.overflow_x != Overflow::Visible;
  const bool clip_y = s.overflow_y != Overflow::Visible;
  if (!clip_x && !clip_y) return std::nullopt;
  const Edges<float>& bw = s.border_width;
  Bounds inner{{node.bounds.origin.x + bw.left, node.bounds.origin.y + bw.top},
               {node.bounds.size.width - bw.left - bw.right, node.bounds.size.height - bw.top - bw.bottom}};
  if (!clip_x) inner = {{kUnclipped.origin.x, inner.origin.y}, {kUnclipped.size.width, inner.size.height}};
  if (!clip_y) inner = {{inner.origin.x, kUnclipped.origin.y}, {inner.size.width, kUnclipped.size.height}};
  return inner;
}

const FrameNode* Frame::find(std::string_view id) const {
  for (const FrameNode& node : nodes_) {
    if (node.id == id) return &node;
  }
  return nullptr;
}

std::vector<const FrameNode*> Frame::find_all(std::string_view id) const {
  std::vector<const FrameNode*> found;
  for (const FrameNode& node : nodes_) {
    if (node.id == id) found.push_back(&node);
  }
  return found;
}

const FrameNode* Frame::find_path(std::string_view path) const {
  for (const FrameNode& node : nodes_) {
    if (!node.id.empty() && node.path == path) return &node;
  }
  return nullptr;
}

std::string Frame::text_content(const FrameNode& node) const {
  std::string out = node.kind() == ElementKind::Text ? node.element->text : std::string();
  for (int child : node.children) out += text_content(nodes_[child]);
  return out;
}

}  // namespace ui
