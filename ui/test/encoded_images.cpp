/*
 * Fills an image with one colour and encodes it into memory through Qt's image writer.
 */
#include "ui/test/encoded_images.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>

#include <string>

namespace ui::test {

std::vector<std::uint8_t> encoded_image(std::string_view format, int width, int height, Rgba8 fill) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(QColor(fill.r, fill.g, fill.b, fill.a));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, QByteArray(std::string(format).c_str()));
  // The highest quality keeps the colour close to `fill` in lossy formats such as JPEG.
  writer.setQuality(100);
  if (!writer.write(image)) return {};
  return {bytes.begin(), bytes.end()};
}

}  // namespace ui::test
