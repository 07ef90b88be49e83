#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QRectF>
#include <optional>

#include "ui/geometry.h"

namespace ui::qt {

inline QRectF to_rect(const Bounds& b) {
  return QRectF(b.origin.x, b.origin.y, b.size.width, b.size.height);
}

// A rectangle with each corner rounded; radii above half the shorter side are cut to it.
QPainterPath rounded_path(const QRectF& rect, Corners<float> radius);
Corners<float> grow_radius(Corners<float> radius, float by);

// The pixels of a solid rounded rectangle at `rect` in device pixels, antialiased, on a
// transparent image to draw at `at`: drawn once per size, radius, colour and place within a
// pixel, since rasterising the rounded outline costs many times more than blending the image.
// Nothing for a box too large to keep.
struct RoundedBoxImage {
  const QImage& image;
  QPoint at;
};
std::optional<RoundedBoxImage> rounded_box_image(const QRectF& rect, qreal radius, QColor color);

}  // namespace ui::qt
