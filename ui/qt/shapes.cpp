#include "ui/qt/shapes.h"

#include <algorithm>

namespace ui::qt {

QPainterPath rounded_path(const QRectF& rect, Corners<float> radius) {
  QPainterPath path;
  const qreal limit = std::min(rect.width(), rect.height()) / 2;
  auto r = [limit](float v) { return std::clamp<qreal>(v, 0, std::max<qreal>(0, limit)); };
  const qreal tl = r(radius.top_left), tr = r(radius.top_right);
  const qreal br = r(radius.bottom_right), bl = r(radius.bottom_left);
  if (tl == 0 && tr == 0 && br == 0 && bl == 0) {
    path.addRect(rect);
    return path;
  }
  path.moveTo(rect.left() + tl, rect.top());
  path.lineTo(rect.right() - tr, rect.top());
  if (tr > 0) path.arcTo(QRectF(rect.right() - 2 * tr, rect.top(), 2 * tr, 2 * tr), 90, -90);
  path.lineTo(rect.right(), rect.bottom() - br);
  if (br > 0) path.arcTo(QRectF(rect.right() - 2 * br, rect.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
  path.lineTo(rect.left() + bl, rect.bottom());
  if (bl > 0) path.arcTo(QRectF(rect.left(), rect.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
  path.lineTo(rect.left(), rect.top() + tl);
  if (tl > 0) path.arcTo(QRectF(rect.left(), rect.top(), 2 * tl, 2 * tl), 180, -90);
  path.closeSubpath();
  return path;
}

Corners<float> grow_radius(Corners<float> radius, float by) {
  auto g = [by](float v) { return v > 0 ? std::max(0.0f, v + by) : 0.0f; };
  return {g(radius.top_left), g(radius.top_right), g(radius.bottom_right), g(radius.bottom_left)};
}

}  // namespace ui::qt
