/*
 * Measures SVG text and renders it into a tightly packed buffer of premultiplied RGBA bytes. Both
 * entry points parse the text afresh and share size_of, so a document that cannot be parsed or has
 * no size fails alike in each. Rendering goes to a QImage first and is then copied out row by row.
 */
#include "ui/svg.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <fmt/format.h>

#include "base/out_of_memory.h"

namespace ui {
namespace {

Error bad_svg(const char* message) { return {Error::Kind::BadSvg, message}; }

std::expected<Size, Error> size_of(QSvgRenderer& renderer) {
  if (!renderer.isValid()) return std::unexpected(bad_svg("svg could not be parsed"));
  const QSizeF size = renderer.defaultSize();
  const QRectF box = renderer.viewBoxF();
  // Each side falls back to the view box on its own.
  const float w = static_cast<float>(size.width() > 0 ? size.width() : box.width());
  const float h = static_cast<float>(size.height() > 0 ? size.height() : box.height());
  // Written as a negation so that NaN is refused along with zero and negative sizes.
  if (!(w > 0) || !(h > 0)) return std::unexpected(Error{Error::Kind::SvgHasNoSize, "svg has no size"});
  return Size{w, h};
}

}  // namespace

std::expected<Size, Error> svg_size(std::string_view svg) {
  QSvgRenderer renderer(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
  return size_of(renderer);
}

std::expected<RgbaPixels, Error> rasterize_svg(std::string_view svg, std::uint32_t width,
                                               std::uint32_t height, float scale, Point translate) {
  QSvgRenderer renderer(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
  auto size = size_of(renderer);
  if (!size) return std::unexpected(size.error());
  // Checked before the casts to int below.
  if (width == 0 || height == 0 || width > 32768 || height > 32768) {
    return std::unexpected(Error{Error::Kind::BadSvg, "svg bitmap size is out of range"});
  }
  auto no_memory = [&] {
    return std::unexpected(Error{Error::Kind::BadSvg, fmt::format("svg bitmap {}x{} does not fit in memory", width, height)});
  };
  QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGBA8888_Premultiplied);
  if (image.isNull()) return no_memory();
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The translation comes before the scale, so it counts in bitmap pixels: with scale 2 and
    // translate 5, x = 10 lands on 25.
    painter.translate(translate.x, translate.y);
    painter.scale(scale, scale);
    renderer.render(&painter, QRectF(0, 0, size->width, size->height));
  }
  RgbaPixels out{width, height, {}};
  const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
  // Reserving first turns a failed allocation into an error result, and the resize then fits the
  // reserved room.
  if (!base::try_reserve(out.pixels, bytes)) return no_memory();
  out.pixels.resize(bytes);
  for (std::uint32_t y = 0; y < height; ++y) {
    const uchar* line = image.constScanLine(static_cast<int>(y));
    std::copy(line, line + width * 4, out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * width * 4);
  }
  return out;
}

}  // namespace ui
