#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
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

// The one radius of a box whose four corners are alike, cut to half its shorter side.
std::optional<qreal> uniform_radius(const QRectF& rect, Corners<float> radius);

// The pixels of a solid rounded rectangle at `rect` in device pixels, antialiased, on a
// transparent image to draw at `at`: drawn once per size, radius, colour and place within a
// pixel, since rasterising the rounded outline costs many times more than blending the image.
// Nothing for a box too large to keep. Outside `ink` (in the image's coordinates) every pixel
// is transparent; the rows from `alike_first` to `alike_last` (exclusive) are one row repeated
// (a box's straight sides between its corners).
struct RoundedBoxImage {
  const QImage& image;
  QPoint at;
  QRect ink;
  int alike_first = 0;
  int alike_last = 0;
};
std::optional<RoundedBoxImage> rounded_box_image(const QRectF& rect, qreal radius, QColor color);
// Where `rounded_box_image` puts the pixels of a box at `rect`: from the whole pixel at its top
// left to one past its bottom right. Nothing for a box too large to keep.
std::optional<QRect> rounded_box_extent(const QRectF& rect);

}  // namespace ui::qt
