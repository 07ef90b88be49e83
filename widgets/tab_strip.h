#pragma once

// The row of document tabs: one tab per open document, the selected one in the colour of the
// panel below, a dot on unsaved documents that turns into the close button under the pointer,
// and the arrow, Home and End keys. Tabs shrink when crowded and are clipped, never scrolled.

#include <cstddef>
#include <string>
#include <vector>

#include "ui/element.h"
#include "ui/view_context.h"
#include "widgets/selection_keys.h"

namespace ui::components::tabs {

struct TabStripItem {
  // The document's stable identity; part of the tab's element id.
  std::string key;
  std::string label;
  bool unsaved = false;
};

struct TabStrip {
  std::vector<TabStripItem> tabs;
  ElementId id;
  // Past the end: none is selected.
  std::size_t selected = 0;
  IndexFn on_change;
  IndexFn on_close;

  explicit TabStrip(ElementId id) : id(std::move(id)) {}

  Div render(ViewContext& cx) const;
  AnyElement into_any_element() && { return component(std::move(*this)); }
};

}  // namespace ui::components::tabs
