/*
 * Draws frames without a screen: the platform makes sure a QApplication exists, measures text
 * through Qt and opens windows that paint into a QImage. A window paints on present, or only on
 * request, depending on the PaintOn value its platform was made with. Pixels and saved PNGs are
 * read from that image, so they show the last paint, not a frame built since.
 */
#include "ui/test/offscreen.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QThreadPool>

#include "ui/qt/fonts.h"
#include "ui/qt/paint.h"
#include "ui/window.h"

namespace ui::test {

void ensure_offscreen_qt() {
  if (QCoreApplication::instance()) return;
  // Qt reads this variable while the QApplication is constructed, so it has to be set first.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // QApplication keeps references to argc and argv, which must therefore live as long as it does.
  static int argc = 1;
  static char name[] = "orv-offscreen";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
  // As the application does at its start, so that no test's or benchmark's first frame
  // waits for it.
  qt::load_font_list();
}

struct OffscreenWindow::Image {
  QImage pixels;
};

OffscreenWindow::OffscreenWindow(Window& window, Size size, PaintOn paint_on)
    : window_(window),
      size_(size),
      paint_on_(paint_on),
      image_(std::make_unique<Image>(Image{QImage(static_cast<int>(size.width), static_cast<int>(size.height),
                                                   QImage::Format_ARGB32_Premultiplied)})) {}

OffscreenWindow::~OffscreenWindow() = default;

void OffscreenWindow::present() {
  if (paint_on_ == PaintOn::Present) paint();
}

void OffscreenWindow::draw_and_paint() {
  window_.refresh();
  window_.draw();
  // Painted explicitly, so the image is filled under PaintOn::Request too.
  paint();
}

void OffscreenWindow::paint() {
  const Frame* frame = window_.frame();
  // The image still holds the previous paint, which would show through wherever the new frame is
  // not opaque.
  if (!frame || !qt::paints_opaque(*frame, QRectF(image_->pixels.rect()))) image_->pixels.fill(Qt::transparent);
  QPainter painter(&image_->pixels);
  if (frame) qt::paint_frame(*frame, painter, &window_, &window_.app());
}

Pixel OffscreenWindow::pixel(int x, int y) const {
  const QImage& image = image_->pixels;
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return {};
  // pixelColor undoes the premultiplied format, which gives Pixel its straight alpha.
  const QColor c = image.pixelColor(x, y);
  return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
          static_cast<std::uint8_t>(c.blue()), static_cast<std::uint8_t>(c.alpha())};
}

bool OffscreenWindow::save_png(const std::string& path) const {
  return image_->pixels.save(QString::fromStdString(path), "PNG");
}

OffscreenPlatform::OffscreenPlatform(PaintOn paint_on) : paint_on_(paint_on) {
  // Has to come before the measurer, as Qt's fonts need the application.
  ensure_offscreen_qt();
  measurer_ = std::make_unique<qt::QtTextMeasurer>();
}

OffscreenPlatform::~OffscreenPlatform() = default;

std::expected<std::unique_ptr<PlatformWindow>, Error> OffscreenPlatform::open_window(Window& window,
                                                                                     const WindowOptions& options) {
  auto opened = std::make_unique<OffscreenWindow>(window, options.size, paint_on_);
  // The caller owns the window; last_ only points at it.
  last_ = opened.get();
  return opened;
}

void OffscreenPlatform::run_background(std::function<void()> work) {
  QThreadPool::globalInstance()->start(std::move(work));
}

}  // namespace ui::test
