#pragma once

// The row of tabs atop a side panel: as many tabs as fit, in order, the rest in a "More" menu
// at the end; the selected tab always stays in the row. The room is measured after layout and
// used by the next frame.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ui/element.h"
#include "ui/view_context.h"
#include "widgets/selection_keys.h"

namespace ui::components::tabs {

struct PanelTabs {
  ElementId id;
  std::vector<std::string> tabs;
  // Detail per tab, by index; may be shorter than `tabs`.
  std::vector<std::optional<std::string>> descriptions;
  // Past the end: none is selected.
  std::size_t selected = 0;
  IndexFn on_change;

  explicit PanelTabs(ElementId id) : id(std::move(id)) {}

  Div render(ViewContext& cx) const;
  AnyElement into_any_element() && { return component(std::move(*this)); }
};

// Which tabs of `widths` stay in the row, given the "More" label's width and the room measured
// (none yet: all of them).
std::vector<bool> fit_panel_tabs(std::span<const float> widths, float more_width, std::optional<float> room,
                                 std::size_t selected);

}  // namespace ui::components::tabs
