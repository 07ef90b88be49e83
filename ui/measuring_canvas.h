#pragma once

// The invisible canvas that components measure themselves with: laid over the whole element, it
// paints nothing and tells `after_layout` the element's bounds on every frame.

#include <cmath>
#include <optional>

#include "ui/app.h"
#include "ui/element.h"
#include "ui/view_context.h"

namespace ui {

inline Canvas measuring_canvas(PrepaintFn after_layout) {
  return canvas(std::move(after_layout), [](Bounds, Painter&, ViewContext&) {}).absolute().top(0).left(0).size_full();
}

// Keeps `measured` in `kept` and asks for another frame, unless it is within half a pixel of
// what was kept.
inline void keep_measure(std::optional<float>& kept, float measured, ViewContext& cx) {
  if (kept && std::abs(*kept - measured) <= 0.5f) return;
  kept = measured;
  cx.window().refresh();
}

}  // namespace ui
