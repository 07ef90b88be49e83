#pragma once

// The one-of-several switch: a sunken rounded track of segments (icon, text or both), the
// selected one raised. The caller owns the selection; a press asks for another through
// `on_change`, and the arrow, Home and End keys move it while the control has the focus.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ui/element.h"
#include "ui/view_context.h"
#include "widgets/icons.h"
#include "widgets/selection_keys.h"
#include "widgets/tooltip.h"

namespace ui::components::segmented {

struct Segment {
  std::optional<std::string> text;
  std::optional<tooltip::Tip> tip;
  std::optional<IconId> icon;
};

struct SegmentedControl {
  std::vector<Segment> segments;
  ElementId id;
  // Past the end: none is selected.
  std::size_t selected = 0;
  IndexFn on_change;
  // 24 px high, 9 px padding, caption text.
  bool compact = false;
  // Fills its container; the segments share its width equally.
  bool full_width = false;
  // With `full_width`: the segments keep the widths of their content instead, packed to the start.
  bool content_sized = false;
  // Segments wrap onto further lines and grow to fill each line.
  bool wrap = false;

  explicit SegmentedControl(ElementId id) : id(std::move(id)) {}

  Div render(ViewContext& cx) const;
  AnyElement into_any_element() && { return component(std::move(*this)); }
};

// The least width of a segment: what its icon and text need with its padding.
float segment_min_width(const Segment& segment, bool compact);
// The least width of the control's content, without the track's own padding.
float content_min_width(const std::vector<Segment>& segments, bool compact, bool wrap);

}  // namespace ui::components::segmented
