#include "ui/qt/text_runs.h"

#include <QImage>
#include <QPaintEngine>
#include <QRect>
#include <QRegion>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace ui::qt {
namespace {

// What decides a run's pixels besides the pixels under it. The place within a device pixel
// stands for the place: a run moved by whole pixels gives the same pixels moved.
struct RunKey {
  std::string text;
  FontSpec font;
  quint64 color = 0;
  double within_x = 0;
  double within_y = 0;
  QImage::Format format = QImage::Format_Invalid;
  int hints = 0;
  friend bool operator==(const RunKey&, const RunKey&) = default;
};

struct RunKeyHash {
  std::size_t operator()(const RunKey& k) const {
    std::size_t h = std::hash<std::string>{}(k.text);
    // Numbers by their bits: the standard hashes of floating types hash their bytes.
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 0x100000001b3ull; };
    mix(std::hash<std::string>{}(k.font.family));
    mix(std::bit_cast<std::uint32_t>(k.font.size));
    mix(std::bit_cast<std::uint32_t>(k.font.weight));
    mix(k.font.italic);
    mix(k.color);
    mix(std::bit_cast<std::uint64_t>(k.within_x));
    mix(std::bit_cast<std::uint64_t>(k.within_y));
    mix(static_cast<std::uint64_t>(k.format));
    mix(static_cast<std::uint64_t>(k.hints));
    return h;
  }
};

// The device pixels under a run before it was drawn and after, and the clip that cut it.
struct Kept {
  QImage under;
  QImage drawn;
  std::optional<QRectF> cut;
};

struct RunPixels {
  // The pixels drawing may touch, from the run's whole device pixel; nothing when the run
  // reaches out of the room it was measured in.
  std::optional<QRect> reach;
  // A run drawn at one place over a few different backgrounds (a hovered button's) keeps each.
  std::vector<Kept> kept;
  std::size_t next = 0;  // the one replaced next once all places are taken
};

constexpr std::size_t kBackgroundsPerRun = 4;
constexpr std::size_t kMostRuns = 4096;
constexpr std::size_t kMostBytes = 32u << 20;
constexpr int kLargestRunPixels = 128 * 1024;

struct Cache {
  std::unordered_map<RunKey, RunPixels, RunKeyHash> runs;
  std::size_t bytes = 0;
  std::size_t copied = 0;
  RunKey probe;  // reused for lookups, so that they make no strings
};

Cache& cache() {
  static Cache instance;
  return instance;
}

// The image the painter draws on, when kept pixels can stand for drawing there.
const QImage* plain_target(QPainter& p, bool rect_clips) {
  QPaintEngine* engine = p.paintEngine();
  if (!engine || engine->type() != QPaintEngine::Raster) return nullptr;
  const QPaintDevice* device = engine->paintDevice();
  if (!device || device->devType() != QInternal::Image) return nullptr;
  const auto* image = static_cast<const QImage*>(device);
  if (image->format() != QImage::Format_ARGB32_Premultiplied && image->format() != QImage::Format_RGB32) {
    return nullptr;
  }
  if (p.opacity() != 1 || p.compositionMode() != QPainter::CompositionMode_SourceOver) return nullptr;
  if (p.hasClipping() && !rect_clips) return nullptr;
  if (p.pen().style() == Qt::NoPen || p.pen().brush().style() != Qt::SolidPattern) return nullptr;
  const QTransform& t = p.deviceTransform();
  if (t.type() > QTransform::TxTranslate || t.dx() != std::round(t.dx()) || t.dy() != std::round(t.dy())) {
    return nullptr;
  }
  return image;
}

// Whether `region` lies on the image and within the window system's clip (a partial repaint's).
bool on_device(QPainter& p, const QImage& image, const QRect& region) {
  if (!image.rect().contains(region)) return false;
  const QRegion system = p.paintEngine()->systemClip();
  return system.isEmpty() || (system.rectCount() == 1 && system.boundingRect().contains(region));
}

// The painter's clip rectangle, from the run's whole device pixel, where it cuts into `region`
// (a pixel cut by a fractional edge counts); nothing where it leaves the region whole. The same
// cut at another whole pixel lets through the same pixels moved.
std::optional<QRectF> painter_cut(QPainter& p, const QRect& region, QPoint whole) {
  if (!p.hasClipping()) return std::nullopt;
  const QTransform& t = p.deviceTransform();
  const QRectF clip = p.clipBoundingRect().translated(t.dx(), t.dy());
  const QPoint top_left(static_cast<int>(std::ceil(clip.left())), static_cast<int>(std::ceil(clip.top())));
  const QPoint past(static_cast<int>(std::floor(clip.right())), static_cast<int>(std::floor(clip.bottom())));
  if (QRect(top_left, past - QPoint(1, 1)).contains(region)) return std::nullopt;
  return clip.translated(-QPointF(whole));
}

// The pixels that drawing the run may touch, from its whole device pixel: those that a white
// pen changes on black or a black pen on white, with one pixel more around them for safety;
// nothing when they reach the edge of the room measured.
std::optional<QRect> reach_of(const QPainter& p, const QStaticText& text, QPointF within, QImage::Format format) {
  const QSizeF size = text.size();
  const int margin = static_cast<int>(std::ceil(size.height())) + 4;  // glyphs overhang by less than a line
  const QSize room(static_cast<int>(std::ceil(size.width())) + 2 * margin,
                   static_cast<int>(std::ceil(size.height())) + 2 * margin);
  int left = room.width(), top = room.height(), right = -1, bottom = -1;
  for (const bool light_on_dark : {true, false}) {
    QImage image(room, format);
    image.fill(light_on_dark ? Qt::black : Qt::white);
    const QRgb paper = image.pixel(0, 0);
    {
      QPainter scratch(&image);
      scratch.setRenderHints(p.renderHints());
      scratch.setFont(p.font());
      scratch.setPen(light_on_dark ? Qt::white : Qt::black);
      scratch.drawStaticText(QPointF(margin + within.x(), margin + within.y()), text);
    }
    for (int y = 0; y < room.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < room.width(); ++x) {
        if (line[x] == paper) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  if (right < 0) return QRect();
  const QRect reach = QRect(QPoint(left, top), QPoint(right, bottom)).adjusted(-1, -1, 1, 1);
  if (!QRect(QPoint(1, 1), room - QSize(2, 2)).contains(reach)) return std::nullopt;
  return reach.translated(-margin, -margin);
}

bool same_pixels(const QImage& image, const QRect& region, const QImage& kept) {
  const std::size_t row_bytes = static_cast<std::size_t>(region.width()) * 4;
  for (int y = 0; y < region.height(); ++y) {
    const uchar* at = image.constScanLine(region.top() + y) + static_cast<std::size_t>(region.left()) * 4;
    if (std::memcmp(at, kept.constScanLine(y), row_bytes) != 0) return false;
  }
  return true;
}

void keep(Cache& c, RunPixels& run, Kept pixels) {
  const std::size_t bytes = static_cast<std::size_t>(pixels.under.sizeInBytes() + pixels.drawn.sizeInBytes());
  if (run.kept.size() < kBackgroundsPerRun) {
    run.kept.push_back(std::move(pixels));
  } else {
    Kept& replaced = run.kept[run.next];
    c.bytes -= static_cast<std::size_t>(replaced.under.sizeInBytes() + replaced.drawn.sizeInBytes());
    replaced = std::move(pixels);
    run.next = (run.next + 1) % kBackgroundsPerRun;
  }
  c.bytes += bytes;
}

}  // namespace

void draw_text_run(QPainter& p, QPointF at, const PreparedRun& run, bool rect_clips) {
  const QImage* target = plain_target(p, rect_clips);
  if (!target) {
    p.drawStaticText(at, run.prepared);
    return;
  }
  const QTransform t = p.deviceTransform();
  const QPointF device = at + QPointF(t.dx(), t.dy());
  const QPoint whole(static_cast<int>(std::floor(device.x())), static_cast<int>(std::floor(device.y())));
  const QPointF within = device - QPointF(whole);

  Cache& c = cache();
  c.probe.text.assign(run.text);
  c.probe.font = run.font;
  c.probe.color = p.pen().color().rgba64();
  c.probe.within_x = within.x() + 0.0;  // no negative zero, whose bits differ
  c.probe.within_y = within.y() + 0.0;
  c.probe.format = target->format();
  c.probe.hints = static_cast<int>(p.renderHints().toInt());
  if (c.runs.size() >= kMostRuns || c.bytes >= kMostBytes) {
    c.runs.clear();
    c.bytes = 0;
  }
  auto it = c.runs.find(c.probe);
  if (it == c.runs.end()) {
    it = c.runs.emplace(c.probe, RunPixels{reach_of(p, run.prepared, within, target->format()), {}, 0}).first;
  }
  RunPixels& pixels = it->second;
  if (!pixels.reach) {
    p.drawStaticText(at, run.prepared);
    return;
  }
  if (pixels.reach->isEmpty()) return;  // no pixel to draw
  const QRect region = pixels.reach->translated(whole);
  if (region.width() * region.height() > kLargestRunPixels || !on_device(p, *target, region)) {
    p.drawStaticText(at, run.prepared);
    return;
  }
  // Copied pixels pass the same clip as drawn ones, so a kept run serves where it was cut alike.
  const std::optional<QRectF> cut = painter_cut(p, region, whole);
  for (const Kept& kept : pixels.kept) {
    if (kept.cut != cut || !same_pixels(*target, region, kept.under)) continue;
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPointF(region.topLeft()) - QPointF(t.dx(), t.dy()), kept.drawn);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    ++c.copied;
    return;
  }
  QImage under = target->copy(region);
  p.drawStaticText(at, run.prepared);
  keep(c, pixels, {std::move(under), target->copy(region), cut});
}

TextRunCacheStats text_run_cache_stats() {
  const Cache& c = cache();
  return {c.runs.size(), c.bytes, c.copied};
}

}  // namespace ui::qt
