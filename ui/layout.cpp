/*
 * Computes sizes and positions for a tree of styled nodes with flexbox rules. A call of
 * compute_node either measures, returning a size that may come from the node's cache, or performs,
 * storing the size and placing everything below. Nodes without children go to compute_leaf; the
 * others go to compute_flex, which calls compute_node again for its children. The flag
 * constrained_ travels upwards and tells whether a result depended on the available space, which
 * decides when a cached size may be reused. The tree is built with add and set_children before
 * compute runs, and positions count from the parent's outer top left corner.
 */
#include "ui/layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace ui {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Everything else runs downwards: a block container is laid out as a column whose items do not
// shrink.
bool is_row(const Style& s) { return s.display == Display::Flex && s.direction == FlexDirection::Row; }

float main_of(Size s, bool row) { return row ? s.width : s.height; }
float cross_of(Size s, bool row) { return row ? s.height : s.width; }
Size make_size(float main, float cross, bool row) { return row ? Size{main, cross} : Size{cross, main}; }

// The min wins when the limits cross: 5 with min 10 and max 8 gives 10. std::clamp would be
// undefined for such limits.
float clamp_size(float v, float min, float max) { return std::max(std::min(v, max), min); }

struct BoxEdges {
  float left, right, top, bottom;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

BoxEdges padding_and_border(const Style& s) {
  return {s.padding.left + s.border_width.left, s.padding.right + s.border_width.right,
          s.padding.top + s.border_width.top, s.padding.bottom + s.border_width.bottom};
}

// An absent size equals only another absent one, not zero.
bool same(const std::optional<float>& a, const std::optional<float>& b) {
  return a.has_value() == b.has_value() && (!a || *a == *b);
}

// A resolved max: infinite when absent, never below the min (min above max: min wins).
float resolve_max(const Length& max, std::optional<float> base, float min) {
  const auto v = max.resolve(base);
  return std::max(v ? *v : kInfinity, min);
}

}  // namespace

// One in-flow child during a single run of compute_flex, with its sizes turned to the container's
// main and cross axes. Sizes include padding and border; margins are kept apart. The main size
// goes from basis to hypothetical (the basis within its limits) to target (after growing or
// shrinking).
struct LayoutTree::Item {
  int node;
  const Style* style;
  float margin_main_start, margin_main_end, margin_cross_start, margin_cross_end;
  std::optional<float> size_main, size_cross;  // from the style
  // The cross size if it is settled before the lines are, by the style or by stretching; content
  // is then measured against it.
  std::optional<float> cross_for_measuring;
  float min_main, max_main, min_cross, max_cross;
  // True while no minimum was given and the content's minimum has not been worked out.
  bool min_main_auto;
  bool basis_from_flex_basis = false;
  float grow, shrink;
  Align align;
  float basis = 0;
  float hypothetical = 0;
  float target = 0;
  bool frozen = false;
  float cross = 0;

  float margins_main() const { return margin_main_start + margin_main_end; }
  float margins_cross() const { return margin_cross_start + margin_cross_end; }
};

LayoutTree::LayoutTree() = default;
LayoutTree::~LayoutTree() = default;

// The returned index is the node's handle in the other calls. The style is kept by pointer, so it
// has to outlive the layout.
int LayoutTree::add(const Style* style, bool measured) {
  Node& node = nodes_.emplace_back();
  node.style = style;
  node.measured = measured;
  return static_cast<int>(nodes_.size()) - 1;
}

// All child lists share one array and a node keeps its range: two children for one parent, then
// three for the next, take entries 0 to 1 and 2 to 4.
void LayoutTree::set_children(int parent, std::span<const int> children) {
  nodes_[parent].first_child = static_cast<int>(children_.size());
  nodes_[parent].child_count = static_cast<int>(children.size());
  children_.insert(children_.end(), children.begin(), children.end());
}

// A root without a width or height fills the viewport on that side. Both sides are therefore
// known, so the root's aspect ratio has no effect.
void LayoutTree::compute(int root, Size viewport, const MeasureFn& measure) {
  measure_ = &measure;
  const Style& s = *nodes_[root].style;
  auto width = s.width.resolve(viewport.width);
  auto height = s.height.resolve(viewport.height);
  Known known{width ? width : std::optional<float>(viewport.width),
              height ? height : std::optional<float>(viewport.height)};
  compute_node(root, known, viewport, true);
  nodes_[root].position = {};
  // The measuring function belongs to the caller and is reachable only during this call.
  measure_ = nullptr;
}

// A known size is an outer size the caller has settled; available is the room for a side that is
// not. An aspect ratio completes a single known side: width 160 at ratio 1.6 gives height 100.
Size LayoutTree::compute_node(int index, Known known, Size available, bool perform) {
  Node& node = nodes_[index];
  const Style& s = *node.style;
  if (s.aspect_ratio && *s.aspect_ratio > 0) {
    if (known.width && !known.height) known.height = *known.width / *s.aspect_ratio;
    if (known.height && !known.width) known.width = *known.height * *s.aspect_ratio;
  }
  // Decides for one axis whether a cached result still holds. A known size makes the room
  // irrelevant, and equal room gives an equal result. Otherwise the earlier result must not have
  // been limited by its room and must fit the new one: 80 measured freely within 200 also serves
  // for 100, but not for 60.
  auto fits = [](std::optional<float> k, float entry_avail, float avail, float result, bool constrained) {
    return k || entry_avail == avail || (!constrained && avail >= result);
  };
  // Performing skips the cache, since it has to visit the children to place them.
  if (!perform) {
    for (int i = 0; i < node.cache_size; ++i) {
      const CacheEntry& e = node.cache[i];
      if (same(e.known.width, known.width) && same(e.known.height, known.height) &&
          fits(known.width, e.available.width, available.width, e.result.width, e.constrained) &&
          fits(known.height, e.available.height, available.height, e.result.height, e.constrained)) {
        // A reused result passes its flag on just as a computed one would.
        constrained_ = constrained_ || e.constrained;
        return e.result;
      }
    }
  }
  // Cleared so that the cache entry records only what happened in this subtree; the caller's value
  // is merged back afterwards.
  const bool outer_constrained = std::exchange(constrained_, false);
  Size result = node.child_count == 0 ? compute_leaf(index, known, available)
                                      : compute_flex(index, known, available, perform);
  Node& after = nodes_[index];
  if (perform) {
    after.size = result;
  } else {
    // The cache is a ring: once it is full, the oldest entry is overwritten.
    after.cache[after.cache_next] = {known, available, result, constrained_};
    after.cache_next = (after.cache_next + 1) % static_cast<int>(after.cache.size());
    after.cache_size = std::min(after.cache_size + 1, static_cast<int>(after.cache.size()));
  }
  constrained_ = outer_constrained || constrained_;
  return result;
}

Size LayoutTree::compute_leaf(int index, Known known, Size available) {
  const Node& node = nodes_[index];
  const Style& s = *node.style;
  const BoxEdges pb = padding_and_border(s);
  Size content;
  if (node.measured) {
    std::optional<float> inner_width;
    // Padding wider than the box leaves zero: a width of 10 with 8 on each side would otherwise
    // give -6.
    if (known.width) inner_width = std::max(0.0f, *known.width - pb.horizontal());
    bool constrained = false;
    // The callback gets the settled width if there is one, and otherwise the room, and reports
    // through its last argument whether that room limited the result.
    content = (*measure_)(index, inner_width, std::max(0.0f, available.width - pb.horizontal()), constrained);
    constrained_ = constrained_ || constrained;
  }
  float width = known.width ? *known.width : content.width + pb.horizontal();
  float height = known.height ? *known.height : content.height + pb.vertical();
  if (!known.width && !known.height && s.aspect_ratio && *s.aspect_ratio > 0 && !node.measured) {
    height = width / *s.aspect_ratio;
  }
  // A leaf never gets smaller than its padding and border, even when a smaller size was asked for.
  return {std::max(width, pb.horizontal()), std::max(height, pb.vertical())};
}

// Resolves a child's style against the container's inner size and picks the basis from which it
// will flex. This may measure the child, but places nothing.
LayoutTree::Item LayoutTree::make_item(int child, bool row, Known inner, Size inner_available,
                                       bool container_is_block, Align container_align) {
  const Style& cs = *nodes_[child].style;
  Item item{};
  item.node = child;
  item.style = &cs;
  item.margin_main_start = row ? cs.margin.left : cs.margin.top;
  item.margin_main_end = row ? cs.margin.right : cs.margin.bottom;
  item.margin_cross_start = row ? cs.margin.top : cs.margin.left;
  item.margin_cross_end = row ? cs.margin.bottom : cs.margin.right;

  auto width = cs.width.resolve(inner.width);
  auto height = cs.height.resolve(inner.height);
  // The ratio is applied before the limits, and each side is then limited on its own. Width 200 at
  // ratio 2 gives height 100, and a max height of 80 makes it 200 by 80.
  if (cs.aspect_ratio && *cs.aspect_ratio > 0) {
    if (width && !height) height = *width / *cs.aspect_ratio;
    if (height && !width) width = *height * *cs.aspect_ratio;
  }
  const auto min_w = cs.min_width.resolve(inner.width);
  const auto min_h = cs.min_height.resolve(inner.height);
  const float min_width = min_w.value_or(0);
  const float min_height = min_h.value_or(0);
  const float max_width = resolve_max(cs.max_width, inner.width, min_width);
  const float max_height = resolve_max(cs.max_height, inner.height, min_height);

  item.size_main = row ? width : height;
  item.size_cross = row ? height : width;
  item.min_main = row ? min_width : min_height;
  item.max_main = row ? max_width : max_height;
  item.min_cross = row ? min_height : min_width;
  item.max_cross = row ? max_height : max_width;
  item.min_main_auto = row ? !min_w : !min_h;
  if (item.size_main) item.size_main = clamp_size(*item.size_main, item.min_main, item.max_main);
  if (item.size_cross) item.size_cross = clamp_size(*item.size_cross, item.min_cross, item.max_cross);
  item.grow = std::max(0.0f, cs.grow);
  // Children of a block keep their height when they do not fit.
  item.shrink = container_is_block ? 0.0f : std::max(0.0f, cs.shrink);
  item.align = cs.align_self != Align::Auto ? cs.align_self
               : container_align != Align::Auto ? container_align
                                                : Align::Stretch;

  const std::optional<float> inner_cross = row ? inner.height : inner.width;
  const float available_cross = row ? inner_available.height : inner_available.width;
  // Stretching can be settled early only when the container's cross size is known: an inner height
  // of 100 and margins of 5 on both sides give 90.
  if (item.size_cross) {
    item.cross_for_measuring = item.size_cross;
  } else if (item.align == Align::Stretch && inner_cross) {
    item.cross_for_measuring =
        clamp_size(*inner_cross - item.margins_cross(), item.min_cross, item.max_cross);
  }

  const std::optional<float> inner_main = row ? inner.width : inner.height;
  const float available_main = row ? inner_available.width : inner_available.height;
  // A flex basis goes before the main size, and the content is measured only if both are absent.
  // The basis is left unlimited here, because flexing compares it with the limited value.
  if (auto b = cs.basis.resolve(inner_main)) {
    item.basis = *b;
    item.basis_from_flex_basis = true;
  } else if (item.size_main) {
    item.basis = *item.size_main;
  } else {
    Known k;
    (row ? k.height : k.width) = item.cross_for_measuring;
    const float cross_avail = item.cross_for_measuring ? *item.cross_for_measuring : available_cross;
    Size avail = make_size(available_main - item.margins_main(), cross_avail, row);
    item.basis = main_of(compute_node(child, k, avail, false), row);
  }
  return item;
}

// The automatic minimum main size of an item: its min-content size, unless it clips its
// overflow along the main axis (then 0); never above its own specified size.
float LayoutTree::auto_min_main(const Item& item, bool row, Size inner_available) {
  const Style& cs = *item.style;
  const Overflow overflow = row ? cs.overflow_x : cs.overflow_y;
  const Node& n = nodes_[item.node];
  // A node with neither children nor measured content has no content to protect.
  if (overflow != Overflow::Visible || (n.child_count == 0 && !n.measured)) return 0;
  Known k;
  (row ? k.height : k.width) = item.cross_for_measuring;
  const float cross_avail =
      item.cross_for_measuring ? *item.cross_for_measuring : cross_of(inner_available, row);
  // No room on the main axis makes the content as narrow as it can be, which is its minimum.
  float content = main_of(compute_node(item.node, k, make_size(0, cross_avail, row), false), row);
  if (item.size_main) content = std::min(content, *item.size_main);
  return std::min(content, item.max_main);
}

// Runs at most once per item, as the flag is cleared first; both call sites rely on that. The
// hypothetical size follows the new minimum.
void LayoutTree::apply_auto_min(Item& item, bool row, Size inner_available) {
  if (!item.min_main_auto) return;
  item.min_main_auto = false;
  item.min_main = auto_min_main(item, row, inner_available);
  item.max_main = std::max(item.max_main, item.min_main);
  item.hypothetical = clamp_size(item.basis, item.min_main, item.max_main);
}

// A line of a flex container: the items from `first` up to `last`.
struct LayoutTree::Line {
  // Pointers into the item list, with last one past the end. The list must not grow once the lines
  // exist.
  Item* first;
  Item* last;
  float cross = 0;
  struct Iterator {
    Item* at;
    Item* operator*() const { return at; }
    Iterator& operator++() {
      ++at;
      return *this;
    }
    bool operator!=(const Iterator& o) const { return at != o.at; }
  };
  Iterator begin() const { return {first}; }
  Iterator end() const { return {last}; }
  std::size_t size() const { return static_cast<std::size_t>(last - first); }
  bool empty() const { return first == last; }
};

namespace {

// Grows or shrinks the items of one line to fill `space` (CSS flexible lengths, with freezing).
template <typename Items>
void resolve_flexible_lengths(Items& items, float space) {
  // The hypothetical sizes decide once whether the line grows or shrinks, and that holds for all
  // rounds.
  float used = 0;
  for (auto* it : items) used += it->hypothetical + it->margins_main();
  const bool growing = used < space;
  for (auto* it : items) {
    it->target = it->hypothetical;
    const float factor = growing ? it->grow : it->shrink;
    // Items that cannot flex are settled at once: those with factor zero, and those whose limit
    // already moved them against the direction, such as a basis above its max while growing.
    it->frozen = factor == 0 || (growing && it->basis > it->hypothetical) ||
                 (!growing && it->basis < it->hypothetical);
  }
  float initial_free = 0;
  {
    float sum = 0;
    for (auto* it : items) sum += (it->frozen ? it->target : it->basis) + it->margins_main();
    initial_free = space - sum;
  }
  // Each round shares the free space among the unfrozen items, applies their limits and freezes
  // those that hit the deciding limit; the next round shares what is left. The count bounds the
  // loop.
  for (int round = 0; round < 64; ++round) {
    float sum = 0;
    float factors = 0;
    float scaled = 0;
    bool any_unfrozen = false;
    for (auto* it : items) {
      sum += (it->frozen ? it->target : it->basis) + it->margins_main();
      if (!it->frozen) {
        any_unfrozen = true;
        factors += growing ? it->grow : it->shrink;
        // Shrinking is weighted by the basis: items of 100 and 300 with equal factors, 80 too long
        // together, lose 20 and 60.
        scaled += it->shrink * it->basis;
      }
    }
    if (!any_unfrozen) break;
    float free = space - sum;
    // Factors that add up to less than 1 take only that part of the space: a single item with grow
    // 0.5 and 100 free grows by 50.
    if (factors < 1 && std::abs(initial_free * factors) < std::abs(free)) free = initial_free * factors;
    float violation = 0;
    for (auto* it : items) {
      if (it->frozen) continue;
      float t = it->basis;
      if (growing) {
        if (factors > 0) t += free * it->grow / factors;
      } else if (scaled > 0) {
        t += free * (it->shrink * it->basis) / scaled;
      }
      const float clamped = clamp_size(t, it->min_main, it->max_main);
      violation += clamped - t;
      it->target = clamped;
    }
    for (auto* it : items) {
      if (it->frozen) continue;
      const float t = it->target;
      // The sign tells which limit to settle first. Two items share 100 from basis 0 with grow 1,
      // and the first has max 30: they get 50 each, the first is cut to 30, the sum is -20, so it
      // freezes and the second takes 70 in the next round.
      if (violation == 0 || (violation > 0 && t == it->min_main) ||
          (violation < 0 && t == it->max_main)) {
        it->frozen = true;
      }
    }
    if (violation == 0) break;
  }
}

}  // namespace

// Gathers the items, breaks them into lines, flexes each line, settles the cross sizes and, when
// performing, places the children. The order matters, because content heights depend on final
// widths and stretching depends on finished lines.
Size LayoutTree::compute_flex(int index, Known known, Size available, bool perform) {
  const Style& s = *nodes_[index].style;
  const bool block = s.display == Display::Block;
  const bool row = is_row(s);
  const BoxEdges pb = padding_and_border(s);
  const float pb_main = row ? pb.horizontal() : pb.vertical();
  const float pb_cross = row ? pb.vertical() : pb.horizontal();
  const float gap_main = row ? s.column_gap : s.row_gap;
  const float gap_cross = row ? s.row_gap : s.column_gap;

  Known inner;
  if (known.width) inner.width = std::max(0.0f, *known.width - pb.horizontal());
  if (known.height) inner.height = std::max(0.0f, *known.height - pb.vertical());
  const Size inner_available{inner.width ? *inner.width : available.width - pb.horizontal(),
                             inner.height ? *inner.height : available.height - pb.vertical()};

  // Each depth of nesting has its own lists, so laying out a child container does not overwrite
  // those in use here, and their memory is reused.
  if (depth_ == scratch_.size()) scratch_.emplace_back();
  Scratch& scratch = scratch_[depth_];
  // The containers inside work one level deeper.
  struct Level {
    std::size_t& depth;
    explicit Level(std::size_t& d) : depth(++d) {}
    // Restores the depth on every return, including the early one after measuring.
    ~Level() { --depth; }
  } level(depth_);
  std::vector<Item>& items = scratch.items;
  std::vector<int>& absolute_children = scratch.absolute_children;
  std::vector<Line>& lines = scratch.lines;
  items.clear();
  absolute_children.clear();
  lines.clear();
  for (int child : children_of(nodes_[index])) {
    // Absolute children take no part in the flow: they add neither size nor gaps.
    if (nodes_[child].style->position == Position::Absolute) {
      absolute_children.push_back(child);
      continue;
    }
    items.push_back(make_item(child, row, inner, inner_available, block, s.align_items));
  }
  const float available_main = main_of(inner_available, row);
  for (Item& it : items) {
    it.hypothetical = clamp_size(it.basis, it.min_main, it.max_main);
    // A flex basis is raised to the content's minimum; a content basis is never below it and
    // a specified size bounds it, so those need it only when the line shrinks.
    if (it.basis_from_flex_basis && !it.size_main) apply_auto_min(it, row, inner_available);
  }

  // Lines: runs of consecutive items.
  lines.push_back({items.data(), items.data()});
  {
    // There is at least one line, even without items, and later steps count on it. An item that
    // does not fit opens a new line unless the current one is empty. With room for 100 and a gap
    // of 10, two items of 40 take 90 and a third starts the next line.
    float line_main = 0;
    for (Item& it : items) {
      const float outer = it.hypothetical + it.margins_main();
      if (s.wrap && !lines.back().empty() && line_main + gap_main + outer > available_main) {
        lines.push_back({&it, &it});
        line_main = 0;
      }
      line_main += (lines.back().empty() ? 0 : gap_main) + outer;
      ++lines.back().last;
    }
  }
  auto line_hypothetical = [&](const Line& line) {
    float sum = 0;
    for (auto* it : line) sum += it->hypothetical + it->margins_main();
    // The lower bound of 1 keeps the unsigned subtraction from wrapping around for an empty line.
    return sum + gap_main * static_cast<float>(std::max<std::size_t>(line.size(), 1) - 1);
  };
  std::optional<float> inner_main_known = row ? inner.width : inner.height;
  float inner_main = 0;
  if (inner_main_known) {
    inner_main = *inner_main_known;
  } else {
    // Without a known size the longest line decides, cut to the room if that is finite. Being cut
    // makes the result depend on the room, hence the flag.
    for (auto& line : lines) inner_main = std::max(inner_main, line_hypothetical(line));
    if (std::isfinite(available_main) && inner_main > available_main) {
      inner_main = std::max(0.0f, available_main);
      constrained_ = true;
    }
  }
  // Where the lines broke also depended on the room.
  if (lines.size() > 1 && !inner_main_known) constrained_ = true;
  for (auto& line : lines) {
    const float gaps = gap_main * static_cast<float>(std::max<std::size_t>(line.size(), 1) - 1);
    if (line_hypothetical(line) > inner_main) {
      // Shrinking: items stop at their content's minimum.
      for (auto* it : line) apply_auto_min(*it, row, inner_available);
    }
    resolve_flexible_lengths(line, inner_main - gaps);
  }
  // Measured again from the flexed sizes, since minimums may keep a line longer than the room: an
  // item with minimum 120 in room for 100 gives 120.
  if (!inner_main_known) {
    float widest = 0;
    for (auto& line : lines) {
      float sum = 0;
      for (auto* it : line) sum += it->target + it->margins_main();
      widest = std::max(widest, sum + gap_main * static_cast<float>(std::max<std::size_t>(line.size(), 1) - 1));
    }
    inner_main = widest;
  }

  // Cross sizes.
  const std::optional<float> inner_cross_known = row ? inner.height : inner.width;
  const float available_cross = cross_of(inner_available, row);
  for (Item& it : items) {
    if (it.size_cross) {
      it.cross = *it.size_cross;
    } else if (it.cross_for_measuring && !s.wrap) {
      it.cross = *it.cross_for_measuring;
    } else {
      Known k;
      (row ? k.width : k.height) = it.target;
      // The settled main size is passed in, so text in a row gets its height for its final width.
      Size avail = make_size(it.target, available_cross - it.margins_cross(), row);
      it.cross = clamp_size(cross_of(compute_node(it.node, k, avail, false), row), it.min_cross,
                            it.max_cross);
    }
  }
  for (std::size_t l = 0; l < lines.size(); ++l) {
    // A single line takes the container's whole cross size, which is what centring and stretching
    // work against.
    if (lines.size() == 1 && inner_cross_known) {
      lines[l].cross = *inner_cross_known;
      continue;
    }
    for (auto* it : lines[l]) lines[l].cross = std::max(lines[l].cross, it->cross + it->margins_cross());
  }
  // A separate pass, because a line's cross size is final only after all its items were looked at.
  for (std::size_t l = 0; l < lines.size(); ++l) {
    for (auto* it : lines[l]) {
      if (it->align == Align::Stretch && !it->size_cross) {
        it->cross = clamp_size(lines[l].cross - it->margins_cross(), it->min_cross, it->max_cross);
      }
    }
  }
  float inner_cross = 0;
  if (inner_cross_known) {
    inner_cross = *inner_cross_known;
  } else {
    for (const Line& line : lines) inner_cross += line.cross;
    inner_cross += gap_cross * static_cast<float>(lines.size() - 1);
  }
  const Size outer = make_size(inner_main + pb_main, inner_cross + pb_cross, row);
  // Known outer sizes win over the computed content.
  const Size result{known.width ? *known.width : outer.width, known.height ? *known.height : outer.height};
  if (!perform) return result;

  // Placement.
  const float main_start = row ? pb.left : pb.top;
  float cross_offset = row ? pb.top : pb.left;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    auto& line = lines[l];
    float used = 0;
    for (auto* it : line) used += it->target + it->margins_main();
    const float gaps = gap_main * static_cast<float>(std::max<std::size_t>(line.size(), 1) - 1);
    // May be negative when the items overflow. Centre and End then move them out past the start,
    // while the two spacing modes ignore it.
    const float free = inner_main - used - gaps;
    float position = main_start;
    float spacing = gap_main;
    const auto count = static_cast<float>(line.size());
    switch (s.justify) {
      case Justify::Start:
        break;
      case Justify::Center:
        position += free / 2;
        break;
      case Justify::End:
        position += free;
        break;
      case Justify::SpaceBetween:
        // With three items and 60 free, 30 is added to each of the two gaps.
        if (line.size() > 1 && free > 0) spacing += free / (count - 1);
        break;
      case Justify::SpaceAround:
        if (free > 0) {
          // With three items and 60 free, 10 goes before the first and 20 is added between
          // neighbours.
          position += free / count / 2;
          spacing += free / count;
        }
        break;
    }
    for (auto* it : line) {
      const float outer_cross = it->cross + it->margins_cross();
      float cross_position = it->margin_cross_start;
      if (it->align == Align::Center) cross_position += (lines[l].cross - outer_cross) / 2;
      if (it->align == Align::End) cross_position += lines[l].cross - outer_cross;
      Known k;
      (row ? k.width : k.height) = it->target;
      (row ? k.height : k.width) = it->cross;
      // Both sizes are fixed now; this call stores the child's size and places what is inside it.
      compute_node(it->node, k, make_size(it->target, it->cross, row), true);
      const float main_pos = position + it->margin_main_start;
      Point p = row ? Point{main_pos, cross_offset + cross_position}
                    : Point{cross_offset + cross_position, main_pos};
      const Style& cs = *it->style;
      const Size inner_size{inner.width.value_or(result.width - pb.horizontal()),
                            inner.height.value_or(result.height - pb.vertical())};
      // Insets shift an in-flow child after its place is found. Left wins over right and top over
      // bottom, and the siblings stay where they are because the running position ignores the
      // shift.
      if (cs.inset.left) {
        p.x += cs.inset.left->resolve(inner_size.width).value_or(0);
      } else if (cs.inset.right) {
        p.x -= cs.inset.right->resolve(inner_size.width).value_or(0);
      }
      if (cs.inset.top) {
        p.y += cs.inset.top->resolve(inner_size.height).value_or(0);
      } else if (cs.inset.bottom) {
        p.y -= cs.inset.bottom->resolve(inner_size.height).value_or(0);
      }
      nodes_[it->node].position = p;
      position += it->target + it->margins_main() + spacing;
    }
    cross_offset += lines[l].cross + gap_cross;
  }
  // Comes last, because these children are placed against the container's final size.
  for (int child : absolute_children) place_absolute(index, child, result);
  return result;
}

// Places an absolutely positioned child against its parent's padding box.
void LayoutTree::place_absolute(int parent, int child, Size outer) {
  const Style& ps = *nodes_[parent].style;
  const Style& cs = *nodes_[child].style;
  // The padding box is the outer size without the borders; insets and relative sizes are resolved
  // against it.
  const float box_w = std::max(0.0f, outer.width - ps.border_width.left - ps.border_width.right);
  const float box_h = std::max(0.0f, outer.height - ps.border_width.top - ps.border_width.bottom);
  auto inset = [](const std::optional<Length>& l, float base) -> std::optional<float> {
    if (!l) return std::nullopt;
    return l->resolve(base);
  };
  const auto left = inset(cs.inset.left, box_w);
  const auto right = inset(cs.inset.right, box_w);
  const auto top = inset(cs.inset.top, box_h);
  const auto bottom = inset(cs.inset.bottom, box_h);

  auto width = cs.width.resolve(box_w);
  auto height = cs.height.resolve(box_h);
  // Two opposite insets fix a missing size: a box of 200 with left 10, right 20 and no margins
  // gives 170.
  if (!width && left && right) width = box_w - *left - *right - cs.margin.left - cs.margin.right;
  if (!height && top && bottom) height = box_h - *top - *bottom - cs.margin.top - cs.margin.bottom;
  if (cs.aspect_ratio && *cs.aspect_ratio > 0) {
    if (width && !height) height = *width / *cs.aspect_ratio;
    if (height && !width) width = *height * *cs.aspect_ratio;
  }
  const float min_w = cs.min_width.resolve(box_w).value_or(0);
  const float min_h = cs.min_height.resolve(box_h).value_or(0);
  const float max_w = resolve_max(cs.max_width, box_w, min_w);
  const float max_h = resolve_max(cs.max_height, box_h, min_h);
  if (!width || !height) {
    // A side that is still missing comes from the content, measured with the whole box as room.
    Known k{width, height};
    const Size content = compute_node(child, k, {box_w, box_h}, false);
    if (!width) width = content.width;
    if (!height) height = content.height;
  }
  const float w = clamp_size(*width, min_w, max_w);
  const float h = clamp_size(*height, min_h, max_h);
  // The limits are applied before this pass, so the inside is laid out for the size the child
  // really gets.
  compute_node(child, Known{w, h}, {w, h}, true);

  const BoxEdges pb = padding_and_border(ps);
  // Without an inset on an axis the child sits at the start of the content area, inside the
  // padding.
  float x = pb.left + cs.margin.left;
  if (left) {
    x = ps.border_width.left + *left + cs.margin.left;
  } else if (right) {
    // Uses the limited width, so the right edge stays put: a box of 200, right 10 and width 50
    // give 140 from the padding edge.
    x = ps.border_width.left + box_w - *right - w - cs.margin.right;
  }
  float y = pb.top + cs.margin.top;
  if (top) {
    y = ps.border_width.top + *top + cs.margin.top;
  } else if (bottom) {
    y = ps.border_width.top + box_h - *bottom - h - cs.margin.bottom;
  }
  nodes_[child].position = {x, y};
}

}  // namespace ui
