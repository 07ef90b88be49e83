#include "ui/qt/shapes.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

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

namespace {

struct BoxKey {
  qreal left, top, width, height, radius;  // within the image, whose origin is a whole pixel
  QRgba64 color;
  friend bool operator==(const BoxKey&, const BoxKey&) = default;
};

struct BoxKeyHash {
  std::size_t operator()(const BoxKey& k) const {
    std::size_t h = 0;
    for (const qreal v : {k.left, k.top, k.width, k.height, k.radius}) h = h * 31 + std::hash<qreal>{}(v);
    return h * 31 + std::hash<quint64>{}(k.color);
  }
};

constexpr int kLargestBoxPixels = 256 * 256;

}  // namespace

std::optional<RoundedBoxImage> rounded_box_image(const QRectF& rect, qreal radius, QColor color) {
  static std::unordered_map<BoxKey, QImage, BoxKeyHash> cache;
  const qreal x = std::floor(rect.left());
  const qreal y = std::floor(rect.top());
  const QRectF local = rect.translated(-x, -y);
  const int w = static_cast<int>(std::ceil(local.right())) + 1;
  const int h = static_cast<int>(std::ceil(local.bottom())) + 1;
  if (w <= 0 || h <= 0 || w * h > kLargestBoxPixels) return std::nullopt;
  const QPoint at(static_cast<int>(x), static_cast<int>(y));
  const BoxKey key{local.left(), local.top(), local.width(), local.height(), radius, color.rgba64()};
  if (auto it = cache.find(key); it != cache.end()) return RoundedBoxImage{it->second, at};
  if (cache.size() > 512) cache.clear();
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(local, radius, radius);
  }
  return RoundedBoxImage{cache.emplace(key, std::move(image)).first->second, at};
}

}  // namespace ui::qt
