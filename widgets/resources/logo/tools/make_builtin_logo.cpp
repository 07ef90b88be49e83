// Makes the built-in brand logo from the application's icon drawing: the icon drawn into 1040 ×
// 1040 RGBA pixels, kept as a PNG picture inside an SVG document of the same size. The result is
// committed beside the icon; the library compiles it in, this tool is never part of it.
//
//   orv_make_builtin_logo widgets/resources/logo/app-icon.svg widgets/resources/logo/builtin-logo.svg

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "ui/svg.h"

namespace {

constexpr std::uint32_t kEdge = 1040;

int fail(const std::string& message) {
  std::fprintf(stderr, "orv_make_builtin_logo: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: orv_make_builtin_logo <icon.svg> <builtin-logo.svg>");
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication qt(argc, argv);

  std::ifstream in(argv[1], std::ios::binary);
  const std::string icon{std::istreambuf_iterator<char>(in), {}};
  if (!in) return fail(std::string("cannot read ") + argv[1]);
  const auto size = ui::svg_size(icon);
  if (!size) return fail(size.error().message);
  const float scale = static_cast<float>(kEdge) / std::max(size->width, size->height);
  const ui::Point centred{(kEdge - size->width * scale) / 2, (kEdge - size->height * scale) / 2};
  auto drawn = ui::rasterize_svg(icon, kEdge, kEdge, scale, centred);
  if (!drawn) return fail(drawn.error().message);

  const QImage picture(drawn->pixels.data(), kEdge, kEdge, kEdge * 4, QImage::Format_RGBA8888_Premultiplied);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.convertToFormat(QImage::Format_RGBA8888).save(&buffer, "PNG")) return fail("cannot encode the PNG");

  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="1040" height="1040" viewBox="0 0 1040 1040">)"
      << R"(<image width="1040" height="1040" xlink:href="data:image/png;base64,)" << png.toBase64().toStdString()
      << "\"/></svg>\n";
  if (!out) return fail(std::string("cannot write ") + argv[2]);
  return 0;
}
