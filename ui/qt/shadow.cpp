/*
 * Builds a shadow in three steps: the rounded silhouette is drawn as 8-bit coverage, blurred, then
 * used to mask an image filled with the shadow colour, from which the hole is finally erased. The
 * blur runs three box passes, each along rows and then columns, with lookup tables in place of
 * divisions. Finished images stay in a static map keyed by the rounded inputs, and callers get
 * references into that map.
 */
#include "ui/qt/shadow.h"

#include <QPainter>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "ui/qt/colors.h"
#include "ui/qt/shapes.h"

namespace ui::qt {
namespace {

using Key = std::tuple<int, int, int, int, int, int, int, QRgb, int, int, int, int, int, int, int, int>;

struct KeyHash {
  std::size_t operator()(const Key& k) const {
    std::size_t h = 0;
    std::apply([&h](auto... v) { ((h = h * 1000003 + std::hash<std::int64_t>()(v)), ...); }, k);
    return h;
  }
};

// Keys count in quarter pixels, so sizes 10.0 and 10.1 both give 40 and share the image drawn for
// whichever came first.
int quarter(float v) { return static_cast<int>(std::lround(v * 4)); }

// One box-blur pass of radius r along rows (horizontal) or columns. `average` maps a sum of
// 2r + 1 values to their rounded mean: one lookup per pixel instead of a division and a
// rounding.
void box_pass(std::vector<std::uint8_t>& src, std::vector<std::uint8_t>& dst, int w, int h, int r,
              const std::vector<std::uint8_t>& average, bool horizontal) {
  const int lines = horizontal ? h : w;
  const int length = horizontal ? w : h;
  const int stride = horizontal ? 1 : w;
  for (int line = 0; line < lines; ++line) {
    const std::uint8_t* in = src.data() + (horizontal ? line * w : line);
    std::uint8_t* out = dst.data() + (horizontal ? line * w : line);
    // Values beyond the ends of a line count as 0, so coverage fades out at the image's edges.
    auto at = [&](int i) -> int { return (i < 0 || i >= length) ? 0 : in[i * stride]; };
    int sum = 0;
    for (int i = -r; i <= r; ++i) sum += at(i);
    for (int i = 0; i < length; ++i) {
      out[i * stride] = average[static_cast<std::size_t>(sum)];
      // Slides the window one place on: with r = 1 and i = 0, value 2 enters and value -1 leaves.
      // The cost per pixel therefore does not grow with the radius.
      sum += at(i + r + 1) - at(i - r);
    }
  }
  // The result is back in src, so passes can be chained with the same arguments.
  src.swap(dst);
}

// The rounded mean of 2r + 1 values of 0..255 for each of their possible sums.
std::vector<std::uint8_t> averages(int r) {
  const int count = 2 * r + 1;
  const float scale = 1.0f / static_cast<float>(count);
  // For r = 1 the sums run from 0 to 3 * 255 = 765, which takes 766 entries.
  std::vector<std::uint8_t> average(static_cast<std::size_t>(255 * count + 1));
  for (std::size_t sum = 0; sum < average.size(); ++sum) {
    average[sum] = static_cast<std::uint8_t>(std::lround(static_cast<float>(sum) * scale));
  }
  return average;
}

}  // namespace

void gaussian_blur(QImage& alpha, float sigma) {
  if (sigma <= 0) return;
  const int w = alpha.width();
  const int h = alpha.height();
  // Box widths for three passes (W. Jarosz, "Fast image convolutions").
  const float ideal = std::sqrt(12 * sigma * sigma / 3 + 1);
  int lower = static_cast<int>(std::floor(ideal));
  // Widths must be odd for a box to have a centre pixel. For sigma 2 the ideal width is about
  // 4.12, so lower is 3 and upper 5; m is 1.5, which rounds to two passes of radius 1 and leaves
  // one of radius 2.
  if (lower % 2 == 0) --lower;
  const int upper = lower + 2;
  const float m = (12 * sigma * sigma - 3.0f * lower * lower - 4.0f * 3 * lower - 3 * 3) / (-4.0f * lower - 4);
  const int small_passes = static_cast<int>(std::lround(m));
  std::vector<std::uint8_t> a(static_cast<std::size_t>(w) * h), b(a.size());
  for (int y = 0; y < h; ++y) {
    // Copied row by row, since an image's scan lines may be padded beyond w bytes.
    const uchar* line = alpha.constScanLine(y);
    std::copy(line, line + w, a.begin() + static_cast<std::ptrdiff_t>(y) * w);
  }
  const int small_r = (lower - 1) / 2;
  const int large_r = (upper - 1) / 2;
  const std::vector<std::uint8_t> small_average = averages(small_r);
  const std::vector<std::uint8_t> large_average = averages(large_r);
  for (int pass = 0; pass < 3; ++pass) {
    const bool small = pass < small_passes;
    const int r = small ? small_r : large_r;
    const std::vector<std::uint8_t>& average = small ? small_average : large_average;
    box_pass(a, b, w, h, r, average, true);
    box_pass(a, b, w, h, r, average, false);
  }
  for (int y = 0; y < h; ++y) {
    std::copy(a.begin() + static_cast<std::ptrdiff_t>(y) * w, a.begin() + static_cast<std::ptrdiff_t>(y + 1) * w,
              alpha.scanLine(y));
  }
}

// The reference stays good until a later call clears the cache, so use it before asking for
// another shadow.
const ShadowImage& shadow_image(Size size, Corners<float> radius, float blur, Hsla color, Bounds hole,
                                Corners<float> hole_radius) {
  static std::unordered_map<Key, ShadowImage, KeyHash> cache;
  const QColor qcolor = to_qcolor(color);
  Key key{quarter(size.width), quarter(size.height), quarter(radius.top_left),
          quarter(radius.top_right), quarter(radius.bottom_right), quarter(radius.bottom_left),
          quarter(blur), qcolor.rgba(), quarter(hole.origin.x), quarter(hole.origin.y),
          quarter(hole.size.width), quarter(hole.size.height), quarter(hole_radius.top_left),
          quarter(hole_radius.top_right), quarter(hole_radius.bottom_right), quarter(hole_radius.bottom_left)};
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  // Cleared before the new image goes in, so the entry returned below survives.
  if (cache.size() > 512) cache.clear();

  // Three standard deviations, as sigma is blur / 2: a blur of 10 gives a margin of 15, and a 100
  // x 40 shape an image of 130 x 70.
  const float margin = std::ceil(blur * 1.5f);
  const int w = std::max(1, static_cast<int>(std::ceil(size.width + 2 * margin)));
  const int h = std::max(1, static_cast<int>(std::ceil(size.height + 2 * margin)));
  QImage coverage(w, h, QImage::Format_Alpha8);
  coverage.fill(0);
  {
    QPainter p(&coverage);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(rounded_path(QRectF(margin, margin, size.width, size.height), radius), Qt::black);
  }
  if (blur > 0) gaussian_blur(coverage, blur / 2);
  QImage tinted(w, h, QImage::Format_ARGB32_Premultiplied);
  tinted.fill(qcolor);
  {
    QPainter p(&tinted);
    // Keeps the colour only in proportion to the coverage's alpha.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, coverage);
    // Outer shadows show only outside the box that casts them.
    p.setRenderHint(QPainter::Antialiasing);
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillPath(rounded_path(QRectF(margin + hole.origin.x, margin + hole.origin.y, hole.size.width, hole.size.height),
                            hole_radius),
               Qt::black);
  }
  return cache.emplace(key, ShadowImage{std::move(tinted), margin}).first->second;
}

}  // namespace ui::qt
