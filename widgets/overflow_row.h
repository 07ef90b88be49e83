#pragma once

// A row of items (tool buttons, chips) that folds what does not fit behind a "more" button at
// its end: into a menu of the items' entries, or, when `more_content` is set, into a wrapping
// panel of the items themselves, which keeps their texts on one line. The row measures its items
// and its room after layout and folds from those measurements on the next frame; while it
// overflows, its items shrink and keep the widths they had at full size. Its parts are
// the group `id`-group, the popover `id`-more with its button `id`-more-button, and the items'
// wrappers `part_id(id, ElementId("item", i))`.

#include <functional>
#include <optional>
#include <vector>

#include "ui/element.h"
#include "ui/view_context.h"
#include "widgets/menu.h"

namespace ui::components::overflow {

struct OverflowItem {
  AnyElement element;
  // What stands for the item in the "more" menu; without one it never folds into the menu.
  std::optional<menu::MenuEntry> entry;
};

// The elements of all items again, in order; the panel shows those folded.
using MoreContentFn = std::function<std::vector<AnyElement>(ViewContext&)>;

struct OverflowRow {
  std::vector<OverflowItem> items;
  // When set: the row may reach to this x in window coordinates.
  std::optional<float> right_limit;
  ElementId id;
  // Drawn after the items, taking the rest of the row.
  AnyElement trailing;
  // Set: panel mode, every item folds and the panel shows them.
  MoreContentFn more_content;
  float gap = 0;
  // Kept free of items.
  float reserved_width = 0;
  bool occlude = false;
  // Items packed at the start, folding from the end; otherwise packed at the end and, in menu
  // mode, folding from the start.
  bool align_start = false;

  explicit OverflowRow(ElementId id) : id(std::move(id)) {}

  // Consumes the record.
  Div render(ViewContext& cx) &&;
  AnyElement into_any_element() &&;
};

// What a row keeps between frames.
struct Measure {
  std::vector<std::optional<float>> widths;
  std::optional<float> available;
};

struct Folding {
  std::vector<bool> folded;
  bool overflowing = false;
};

// The folded items for the kept measurements: walking the fold order, fold foldable items while
// the row is wider than `available` + 0.5 px; nothing before the row was measured.
Folding fold_items(const Measure& measure, const std::vector<bool>& foldable, float gap, bool from_end);

// The row's width with `folded` items folded: the unfolded widths (unmeasured ones 0), their
// gaps, and when any is folded a gap and the 28 px "more" button.
float row_width(const Measure& measure, const std::vector<bool>& folded, float gap);

}  // namespace ui::components::overflow
