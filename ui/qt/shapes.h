#pragma once

#include <QPainterPath>
#include <QRectF>

#include "ui/geometry.h"

namespace ui::qt {

inline QRectF to_rect(const Bounds& b) {
  return QRectF(b.origin.x, b.origin.y, b.size.width, b.size.height);
}

// A rectangle with each corner rounded; radii above half the shorter side are cut to it.
QPainterPath rounded_path(const QRectF& rect, Corners<float> radius);
Corners<float> grow_radius(Corners<float> radius, float by);

}  // namespace ui::qt
