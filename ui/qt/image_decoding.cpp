/*
 * Decodes PNG or JPEG bytes into a BGRA image within the caller's limits, and returns nothing on
 * any failure. The format is probed from the content first, then the size the header states is
 * checked before any pixels are decoded, and the decoded size is checked once more.
 */
#include "ui/image_decoding.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <vector>

namespace ui {

namespace {

constexpr std::uint64_t kBytesPerPixel = 4;

// Widening to 64 bits comes before the product: 40000 x 40000 x 4 is 6.4 billion, too much for a
// 32-bit int.
bool within(const QSize& size, const ImageDecodeLimits& limits) {
  if (!size.isValid() || size.isEmpty()) return false;
  const auto width = static_cast<std::uint64_t>(size.width());
  const auto height = static_cast<std::uint64_t>(size.height());
  return width <= limits.max_width && height <= limits.max_height &&
         width * height * kBytesPerPixel <= limits.max_pixel_bytes;
}

}  // namespace

std::optional<Image> decode_png_or_jpeg(std::span<const std::uint8_t> bytes, const ImageDecodeLimits& limits) {
  // Wraps the caller's bytes without copying them, so they must outlive the reader.
  const QByteArray data =
      QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer;
  buffer.setData(data);
  if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray format = QImageReader::imageFormat(&buffer);
  if (format != "png" && format != "jpeg") return std::nullopt;
  buffer.seek(0);
  QImageReader reader(&buffer, format);
  reader.setDecideFormatFromContent(false);
  // Qt takes whole mebibytes: 67108864 bytes become 64. A limit below one mebibyte shifts to 0,
  // which Qt reads as no limit, hence the minimum of 1.
  const int limit_mib = static_cast<int>(std::min<std::uint64_t>(limits.max_pixel_bytes >> 20, 1u << 20));
  reader.setAllocationLimit(std::max(limit_mib, 1));
  if (!within(reader.size(), limits)) return std::nullopt;
  QImage image;
  if (!reader.read(&image) || !within(image.size(), limits)) return std::nullopt;
  image.convertTo(QImage::Format_RGBA8888);
  const auto width = static_cast<std::size_t>(image.width());
  const auto height = static_cast<std::size_t>(image.height());
  std::vector<std::uint8_t> pixels(width * height * kBytesPerPixel);
  for (std::size_t y = 0; y < height; ++y) {
    const uchar* row = image.constScanLine(static_cast<int>(y));
    std::uint8_t* out = pixels.data() + y * width * kBytesPerPixel;
    for (std::size_t x = 0; x < width; ++x) {
      const uchar* rgba = row + x * kBytesPerPixel;
      // Swaps red and blue: 10 20 30 255 becomes 30 20 10 255.
      out[x * 4 + 0] = rgba[2];
      out[x * 4 + 1] = rgba[1];
      out[x * 4 + 2] = rgba[0];
      out[x * 4 + 3] = rgba[3];
    }
  }
  auto made = Image::from_bgra(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), std::move(pixels));
  if (!made) return std::nullopt;
  return std::move(*made);
}

}  // namespace ui
