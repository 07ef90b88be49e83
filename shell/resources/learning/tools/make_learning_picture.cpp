// Draws one of the learning pictures: an SVG drawing rasterised at 640 × 400 and saved as a JPEG
// (or, for a name ending in .png, a PNG). scripts/make-learning-assets runs it; the pictures it
// makes are committed and compiled into the program, this tool never is.
//
//   orv_make_learning_picture <drawing.svg> <picture.jpg|picture.png>

#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "ui/svg.h"

namespace {

constexpr std::uint32_t kWidth = 640;
constexpr std::uint32_t kHeight = 400;
constexpr int kJpegQuality = 82;

int fail(const std::string& message) {
  std::fprintf(stderr, "orv_make_learning_picture: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: orv_make_learning_picture <drawing.svg> <picture.jpg|picture.png>");
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication qt(argc, argv);

  std::ifstream in(argv[1], std::ios::binary);
  const std::string drawing{std::istreambuf_iterator<char>(in), {}};
  if (!in) return fail(std::string("cannot read ") + argv[1]);
  const auto size = ui::svg_size(drawing);
  if (!size) return fail(size.error().message);
  if (size->width != kWidth || size->height != kHeight) return fail("the drawing must be 640 × 400");
  auto drawn = ui::rasterize_svg(drawing, kWidth, kHeight, 1.0F, ui::Point{0, 0});
  if (!drawn) return fail(drawn.error().message);

  const QImage picture(drawn->pixels.data(), kWidth, kHeight, kWidth * 4, QImage::Format_RGBA8888_Premultiplied);
  const QString out = QString::fromLocal8Bit(argv[2]);
  const bool png = out.endsWith(".png");
  const QImage flat = png ? picture.convertToFormat(QImage::Format_RGBA8888) : picture.convertToFormat(QImage::Format_RGB888);
  if (!flat.save(out, png ? "PNG" : "JPEG", png ? -1 : kJpegQuality)) return fail(std::string("cannot write ") + argv[2]);
  return 0;
}
