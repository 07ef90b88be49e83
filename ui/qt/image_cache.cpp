/*
 * Renders SVG icons in one flat colour and converts shared images to premultiplied Qt images,
 * keeping both so that a repaint finds its pixels ready. Icons go from asset bytes to one renderer
 * per path, then to one image per path, size and colour; shared images go straight to pixels by
 * id. No entry notices a changed source, so old pixels stay until drop_image or forget_icons
 * removes them.
 */
#include "ui/qt/image_cache.h"

#include <QPainter>
#include <QSvgRenderer>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include <fmt/format.h>

#include "ui/assets.h"
#include "ui/log.h"

namespace ui::qt {
namespace {

struct Icons {
  std::unordered_map<std::string, std::unique_ptr<QSvgRenderer>> renderers;  // null: unreadable
  std::unordered_set<std::string> reported;
  std::map<std::tuple<std::string, int, int, QRgb>, QImage> tinted;
};

Icons& icons() {
  static Icons instance;
  return instance;
}

struct Images {
  std::unordered_map<std::uint64_t, QImage> plain;
  std::unordered_map<std::uint64_t, QImage> gray;
};

Images& images() {
  static Images instance;
  return instance;
}

// A failed load is cached as a null renderer, so a broken icon costs one asset read and not one
// per frame.
QSvgRenderer* renderer_for(std::string_view path) {
  Icons& cache = icons();
  auto it = cache.renderers.find(std::string(path));
  if (it == cache.renderers.end()) {
    std::unique_ptr<QSvgRenderer> renderer;
    if (auto bytes = load_asset(path)) {
      renderer = std::make_unique<QSvgRenderer>(QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size())));
      if (!renderer->isValid()) renderer.reset();
    }
    it = cache.renderers.emplace(std::string(path), std::move(renderer)).first;
  }
  if (!it->second && cache.reported.insert(std::string(path)).second) {
    detail::log(detail::LogLevel::Warn, fmt::format("icon {} could not be read", path));
  }
  return it->second.get();
}

// Works on straight alpha, since premultiplied channels would already be darkened by transparency.
// The weights add up to 1000 and the 500 rounds to nearest: pure red gives (255 * 299 + 500) /
// 1000 = 76, and white stays at 255.
QImage to_gray(const QImage& source) {
  QImage gray = source.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < gray.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(gray.scanLine(y));
    for (int x = 0; x < gray.width(); ++x) {
      const QRgb p = line[x];
      const int l = (qRed(p) * 299 + qGreen(p) * 587 + qBlue(p) * 114 + 500) / 1000;
      line[x] = qRgba(l, l, l, qAlpha(p));
    }
  }
  return gray.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

const QImage* icon_image(std::string_view path, QSize pixels, QColor color) {
  QSvgRenderer* renderer = renderer_for(path);
  if (!renderer || pixels.isEmpty()) return nullptr;
  auto key = std::make_tuple(std::string(path), pixels.width(), pixels.height(), color.rgba());
  auto& tinted = icons().tinted;
  auto it = tinted.find(key);
  if (it != tinted.end()) return &it->second;
  // Bounds the memory of icons drawn at many sizes or colours. Clearing ends every pointer handed
  // out before, so a caller must draw its icon before asking for the next.
  if (tinted.size() > 1024) tinted.clear();
  QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    // The scope ends the painter before the image is moved into the cache.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    renderer->render(&p, QRectF(0, 0, pixels.width(), pixels.height()));
    // SourceIn keeps the alpha of the drawing and takes the colour from the fill, so the SVG's own
    // colours do not matter, only its coverage.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(image.rect(), color);
  }
  return &tinted.emplace(std::move(key), std::move(image)).first->second;
}

const QImage& image_pixels(const Image& image, bool grayscale) {
  Images& cache = images();
  auto& map = grayscale ? cache.gray : cache.plain;
  auto it = map.find(image.id());
  if (it != map.end()) return it->second;
  // BGRA bytes in memory are Qt's ARGB32 on little-endian machines.
  const QImage view(image.bgra().data(), static_cast<int>(image.width()), static_cast<int>(image.height()),
                    static_cast<qsizetype>(image.width()) * 4,
                    image.premultiplied() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_ARGB32);
  // The view borrows the image's bytes; the cache keeps pixels of its own.
  QImage pixels = grayscale ? to_gray(view)
                  : image.premultiplied() ? view.copy()
                                          : view.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // References to map elements survive later insertions, so this one holds until the image is
  // dropped.
  return map.emplace(image.id(), std::move(pixels)).first->second;
}

}  // namespace ui::qt

namespace ui {

void drop_image(const Image& image) {
  qt::images().plain.erase(image.id());
  qt::images().gray.erase(image.id());
}

namespace detail {
// Clearing the reported paths too means an icon that still cannot be read is logged again.
void forget_icons() {
  qt::icons().renderers.clear();
  qt::icons().tinted.clear();
  qt::icons().reported.clear();
}
}  // namespace detail

}  // namespace ui
