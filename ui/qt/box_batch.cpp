#include "ui/qt/box_batch.h"

#include <QImage>
#include <QRect>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "ui/qt/shapes.h"

namespace ui::qt {
namespace {

// The boxes' union covers at most this many times their own pixels.
constexpr std::int64_t kLargestSpread = 4;
// Rows composed and blended at a time: they stay in the cache from the first box written into
// them to the blend that reads them.
constexpr int kBandRows = 32;

// A box's pixels that are not transparent, and where they land within the boxes' union.
struct PlacedBox {
  QImage image;                 // shared with the cache, which may let it go meanwhile
  const std::uint32_t* pixels;  // the image's first row, from the ink's left
  std::ptrdiff_t stride;        // of the image, in pixels
  int width, height;            // of the ink
  int ink_top;                  // the image row of the ink's top
  int alike_first, alike_last;  // image rows that repeat one row
  QPoint at;                    // the ink's top left within the union
  bool on_clear;                // lands where no box before it did: source over is a copy
};

// Premultiplied source over destination, rounded as Qt's own blend rounds.
std::uint32_t source_over(std::uint32_t s, std::uint32_t d) {
  const std::uint32_t a = 255 - (s >> 24);
  std::uint32_t rb = (d & 0xff00ff) * a;
  rb = ((rb + ((rb >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
  std::uint32_t ag = ((d >> 8) & 0xff00ff) * a;
  ag = (ag + ((ag >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
  return s + (rb | ag);
}

void blend_row(std::uint32_t* onto, const std::uint32_t* from, int width) {
  for (int x = 0; x < width; ++x) {
    const std::uint32_t s = from[x];
    if (s == 0) continue;
    onto[x] = (s >> 24 == 255 || onto[x] == 0) ? s : source_over(s, onto[x]);
  }
}

// One row of W pixels down `rows` rows, the row held in registers.
template <std::size_t W>
void repeat_narrow_row(std::uint32_t* onto, std::ptrdiff_t stride, const std::uint32_t* row, int rows) {
  std::uint32_t pixels[W];
  std::memcpy(pixels, row, sizeof pixels);
  for (int y = 0; y < rows; ++y, onto += stride) std::memcpy(onto, pixels, sizeof pixels);
}

using RepeatRow = void (*)(std::uint32_t*, std::ptrdiff_t, const std::uint32_t*, int);
template <std::size_t... W>
constexpr std::array<RepeatRow, sizeof...(W)> narrow_repeaters(std::index_sequence<W...>) {
  return {&repeat_narrow_row<W + 1>...};
}
// For the boxes a level strip is made of: a few pixels wide, hundreds of rows tall.
constexpr auto kNarrowRepeaters = narrow_repeaters(std::make_index_sequence<8>{});

void repeat_row(std::uint32_t* onto, std::ptrdiff_t stride, const std::uint32_t* row, int width, int rows) {
  if (width <= static_cast<int>(kNarrowRepeaters.size())) return kNarrowRepeaters[width - 1](onto, stride, row, rows);
  for (int y = 0; y < rows; ++y, onto += stride) std::memcpy(onto, row, static_cast<std::size_t>(width) * 4);
}

// The union rows `first` to `last` (exclusive) of `box` onto `band`, whose first row is union
// row `top`.
void compose(const PlacedBox& box, int first, int last, int top, std::uint32_t* band, std::ptrdiff_t stride) {
  std::uint32_t* onto = band + (first - top) * stride + box.at.x();
  for (int y = first; y < last;) {
    const int row = box.ink_top + y - box.at.y();
    if (box.on_clear && row >= box.alike_first && row < box.alike_last) {
      const int rows = std::min(last - y, box.alike_last - row);
      repeat_row(onto, stride, box.pixels + box.alike_first * box.stride, box.width, rows);
      y += rows;
      onto += rows * stride;
      continue;
    }
    const std::uint32_t* from = box.pixels + row * box.stride;
    if (box.on_clear) {
      std::memcpy(onto, from, static_cast<std::size_t>(box.width) * 4);
    } else {
      blend_row(onto, from, box.width);
    }
    ++y;
    onto += stride;
  }
}

// Kept between frames: the strip it serves is drawn again on every one.
QImage& band_image(int width) {
  static QImage band;
  if (band.width() < width) band = QImage(width, kBandRows, QImage::Format_ARGB32_Premultiplied);
  return band;
}

// The boxes at `rects` (device pixels) placed within their union, which `united` becomes;
// nothing where a box has no one radius above zero or is too large to keep, or the union would
// cost too much.
std::optional<std::vector<PlacedBox>> place(std::span<const QRectF> rects, Corners<float> radius, const QColor& color,
                                            QRect& united) {
  std::int64_t covered = 0;
  for (const QRectF& rect : rects) {
    const std::optional<qreal> r = uniform_radius(rect, radius);
    const std::optional<QRect> extent = rounded_box_extent(rect);
    if (!r || *r <= 0 || !extent) return std::nullopt;
    united |= *extent;
    covered += std::int64_t{extent->width()} * extent->height();
  }
  if (united.isEmpty() || std::int64_t{united.width()} * united.height() > kLargestSpread * covered) {
    return std::nullopt;
  }
  std::vector<PlacedBox> boxes;
  boxes.reserve(rects.size());
  int right = std::numeric_limits<int>::min();  // of every ink placed so far
  for (const QRectF& rect : rects) {
    const auto box = rounded_box_image(rect, *uniform_radius(rect, radius), color);
    if (box->ink.isEmpty()) continue;
    const QPoint at = box->at - united.topLeft() + box->ink.topLeft();
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(box->image.constBits()) + box->ink.left();
    boxes.push_back({box->image, pixels, box->image.bytesPerLine() / 4, box->ink.width(), box->ink.height(),
                     box->ink.top(), box->alike_first, box->alike_last, at, at.x() > right});
    right = std::max(right, at.x() + box->ink.width() - 1);
  }
  return boxes;
}

}  // namespace

bool blit_boxes(QPainter& p, std::span<const Bounds> rects, Corners<float> radius, const QColor& color) {
  const QTransform& t = p.deviceTransform();
  if (t.type() > QTransform::TxTranslate || t.dx() != std::round(t.dx()) || t.dy() != std::round(t.dy())) {
    return false;
  }
  const QPoint shift(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
  std::vector<QRectF> device(rects.size());
  std::ranges::transform(rects, device.begin(), [shift](const Bounds& b) { return to_rect(b).translated(shift); });
  QRect united;
  const std::optional<std::vector<PlacedBox>> boxes = place(device, radius, color, united);
  if (!boxes) return false;
  QImage& band = band_image(united.width());
  auto* pixels = reinterpret_cast<std::uint32_t*>(band.bits());
  const std::ptrdiff_t stride = band.bytesPerLine() / 4;
  for (int top = 0; top < united.height(); top += kBandRows) {
    const int rows = std::min(kBandRows, united.height() - top);
    for (int y = 0; y < rows; ++y) std::memset(pixels + y * stride, 0, static_cast<std::size_t>(united.width()) * 4);
    for (const PlacedBox& box : *boxes) {
      const int first = std::max(top, box.at.y());
      const int last = std::min(top + rows, box.at.y() + box.height);
      if (first < last) compose(box, first, last, top, pixels, stride);
    }
    p.drawImage(united.topLeft() + QPoint(0, top) - shift, band, QRect(0, 0, united.width(), rows));
  }
  return true;
}

}  // namespace ui::qt
