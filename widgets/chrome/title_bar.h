#pragma once

// The 48 px band at the top of a window that draws its own title area: a leading row, a centre
// and a trailing row of the caller's elements, over a band that moves the window when dragged
// from an empty part and performs the system's double-click action there. Where the system
// draws no window buttons for such a window (Linux), the band draws its own.

#include <optional>
#include <vector>

#include "ui/element.h"
#include "ui/geometry.h"
#include "ui/view_context.h"
#include "widgets/overflow_row.h"

namespace ui::chrome {

inline constexpr float kTitleBarHeight = 48;
// Room left for the window buttons, and what is left of it in full screen.
inline constexpr float kWindowButtonsRoom = 86;
inline constexpr float kFullscreenLeftPadding = 8;
inline constexpr float kTitleBarRightPadding = 10;
// A press moves the window once the pointer has gone this far from it.
inline constexpr float kMoveThreshold = 3;

struct TitleBar {
  std::vector<AnyElement> leading;
  std::vector<components::overflow::OverflowItem> trailing;
  AnyElement centre;
  // The leading row begins with the menu strip.
  bool show_menu = false;
  // The menu strip's one-button form.
  bool compact_menu = false;
  // No background: what lies behind the band shows; the bottom border stays.
  bool transparent = false;
  // The centre never shrinks; otherwise it may shrink to nothing.
  bool keep_centre = false;

  // Consumes the record.
  Div render(ViewContext& cx) &&;
  AnyElement into_any_element() &&;
};

// Whether the pointer at `position` is over the element at `path` itself rather than over an
// occluding box drawn above it (its leading and trailing rows, a popover).
bool over_own_area(const Window& window, std::string_view path, Point position);

}  // namespace ui::chrome
