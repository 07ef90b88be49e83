#pragma once

// A vertical scroll container: its offset is kept under `part_id(id, "scroll-offset")` or by its
// owner, clamped to the content, and the wheel moves it by 24 px a line. What it holds reads the
// offset with `scroll_offset`, never by that key, which a scope around the reader would hide.

#include "ui/element.h"
#include "ui/view_context.h"

namespace ui::kit {

inline constexpr float kScrollLineHeight = 24;

// A column that scrolls its children; give it a height.
Div vertical_scroll(const ElementId& id, ViewContext& cx);
// The same on an offset its owner keeps, to share it between views or to set it.
Div vertical_scroll(const ElementId& id, const Entity<float>& offset, ViewContext& cx);

// A thumb along the right edge of the scroll it is a child of, shown while the content reaches
// past the box, so that what lies below the fold shows that it is there: its length is the part
// in view, its place how far the scroll has moved. It takes neither room nor the pointer.
inline constexpr float kScrollThumbWidth = 4;
inline constexpr float kScrollThumbInset = 2;
AnyElement scroll_thumb(ViewContext& cx);

// How far the `vertical_scroll(id, cx)` that the caller draws in has moved, read from inside it
// in whatever scope the caller is (`ViewContext::scope`); 0 before the scroll has drawn.
float scroll_offset(const ElementId& id, ViewContext& cx);

}  // namespace ui::kit
