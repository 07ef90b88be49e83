/*
 * Builds outlines for rounded rectangles and keeps rendered images of small solid ones. A box is
 * split into a whole-pixel position and a remainder within the pixel; only the remainder enters
 * the cache key, so one image serves every whole-pixel move. Each new image is scanned once for
 * its inked area and its longest run of equal rows, and the results are stored beside it.
 */
#include "ui/qt/shapes.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <unordered_map>

namespace ui::qt {

QPainterPath rounded_path(const QRectF& rect, Corners<float> radius) {
  QPainterPath path;
  const qreal limit = std::min(rect.width(), rect.height()) / 2;
  // In a 40 x 20 rectangle a radius of 15 becomes 10. The inner max keeps the upper bound from
  // falling below 0 for a negative size, which std::clamp does not allow.
  auto r = [limit](float v) { return std::clamp<qreal>(v, 0, std::max<qreal>(0, limit)); };
  const qreal tl = r(radius.top_left), tr = r(radius.top_right);
  const qreal br = r(radius.bottom_right), bl = r(radius.bottom_left);
  if (tl == 0 && tr == 0 && br == 0 && bl == 0) {
    path.addRect(rect);
    return path;
  }
  path.moveTo(rect.left() + tl, rect.top());
  path.lineTo(rect.right() - tr, rect.top());
  // Qt measures angles anticlockwise from three o'clock, so a sweep of -90 follows the outline
  // clockwise, here from the top to the right side.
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
  // Square corners stay square when the box grows, and a shrinking radius stops at 0: 8 by -10
  // gives 0.
  auto g = [by](float v) { return v > 0 ? std::max(0.0f, v + by) : 0.0f; };
  return {g(radius.top_left), g(radius.top_right), g(radius.bottom_right), g(radius.bottom_left)};
}

std::optional<qreal> uniform_radius(const QRectF& rect, Corners<float> radius) {
  // Compared before the cut, so corners of 30 and 40 count as different even where both would be
  // cut to 10.
  if (radius.top_left != radius.top_right || radius.top_left != radius.bottom_right ||
      radius.top_left != radius.bottom_left) {
    return std::nullopt;
  }
  return std::min<qreal>(radius.top_left, std::min(rect.width(), rect.height()) / 2);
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

// At four bytes a pixel, one kept image takes at most 256 KiB.
constexpr int kLargestBoxPixels = 256 * 256;

struct CachedBox {
  QImage image;
  QRect ink;
  int alike_first = 0;
  int alike_last = 0;
};

// The image with the least rectangle holding every pixel that is not transparent, and the
// longest run of alike rows within it.
CachedBox with_ink(QImage image) {
  CachedBox box{std::move(image), {}};
  const QImage& pixels = box.image;
  for (int y = 0; y < pixels.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    for (int x = 0; x < pixels.width(); ++x) {
      if (row[x] != 0) box.ink |= QRect(x, y, 1, 1);
    }
  }
  const auto bytes = static_cast<std::size_t>(pixels.bytesPerLine());
  // With no ink the default rectangle's bottom is -1, so the loop is skipped and the run stays
  // empty. For rows A B C C C B A the result is 2 to 5.
  for (int first = box.ink.top(); first <= box.ink.bottom();) {
    int last = first + 1;
    while (last <= box.ink.bottom() &&
           std::memcmp(pixels.constScanLine(first), pixels.constScanLine(last), bytes) == 0) {
      ++last;
    }
    if (last - first > box.alike_last - box.alike_first) {
      box.alike_first = first;
      box.alike_last = last;
    }
    // Goes on after the run, as a start inside it could only give a shorter one.
    first = last;
  }
  return box;
}

}  // namespace

std::optional<QRect> rounded_box_extent(const QRectF& rect) {
  const qreal x = std::floor(rect.left());
  const qreal y = std::floor(rect.top());
  const int w = static_cast<int>(std::ceil(rect.right() - x)) + 1;
  // For left 10.25 and width 20 the right edge lies 20.25 from pixel 10; that rounds up to 21, and
  // the extra pixel makes 22.
  const int h = static_cast<int>(std::ceil(rect.bottom() - y)) + 1;
  if (w <= 0 || h <= 0 || w * h > kLargestBoxPixels) return std::nullopt;
  return QRect(static_cast<int>(x), static_cast<int>(y), w, h);
}

std::optional<RoundedBoxImage> rounded_box_image(const QRectF& rect, qreal radius, QColor color) {
  static std::unordered_map<BoxKey, CachedBox, BoxKeyHash> cache;
  const std::optional<QRect> extent = rounded_box_extent(rect);
  if (!extent) return std::nullopt;
  // Boxes at 10.25 and 57.25 both become 0.25 here and share an image.
  const QRectF local = rect.translated(-extent->topLeft());
  const BoxKey key{local.left(), local.top(), local.width(), local.height(), radius, color.rgba64()};
  auto it = cache.find(key);
  if (it == cache.end()) {
    if (cache.size() > 512) cache.clear();
    QImage image(extent->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
      QPainter p(&image);
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(Qt::NoPen);
      p.setBrush(color);
      p.drawRoundedRect(local, radius, radius);
    }
    it = cache.emplace(key, with_ink(std::move(image))).first;
  }
  const CachedBox& box = it->second;
  // Refers to the cached image without copying it, so draw it before a later call can clear the
  // cache.
  return RoundedBoxImage{box.image, extent->topLeft(), box.ink, box.alike_first, box.alike_last};
}

}  // namespace ui::qt
