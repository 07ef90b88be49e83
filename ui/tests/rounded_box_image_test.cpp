#include <gtest/gtest.h>

#include <QPainter>
#include <cstring>

#include "ui/qt/shapes.h"

namespace ui::qt {
namespace {

// A backdrop with every pixel different, so that any difference in blending shows.
QImage backdrop() {
  QImage image(64, 40, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 4, y * 6, (x * y) % 256));
  }
  return image;
}

QImage drawn_directly(const QRectF& rect, qreal radius, const QColor& color) {
  QImage image = backdrop();
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawRoundedRect(rect, radius, radius);
  return image;
}

QImage drawn_from_cache(const QRectF& rect, qreal radius, const QColor& color) {
  QImage image = backdrop();
  const auto box = rounded_box_image(rect, radius, color);
  if (!box) return {};
  QPainter p(&image);
  p.drawImage(box->at, box->image);
  return image;
}

TEST(RoundedBoxImage, BlendsExactlyAsTheRoundedBoxWould) {
  struct Case {
    QRectF rect;
    qreal radius;
    QColor color;
  };
  const Case cases[] = {
      {{4, 4, 40, 20}, 6, QColor(30, 120, 220)},                // whole pixels, opaque
      {{4.5, 3.25, 40.5, 20.75}, 6, QColor(30, 120, 220)},      // within pixels
      {{2.3, 5.7, 50, 24}, 12, QColor(255, 255, 255, 90)},      // translucent, round ends
      {{10.125, 8.875, 31.5, 17.25}, 3.5, QColor(0, 0, 0, 200)},
      {{-6.5, 30.5, 30, 20}, 4, QColor(200, 40, 40, 160)},      // partly outside the image
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rect.x() << "," << c.rect.y() << " " << c.rect.width() << "x"
                                    << c.rect.height() << " r" << c.radius << " a" << c.color.alpha());
    const QImage expected = drawn_directly(c.rect, c.radius, c.color);
    // Twice: once as drawn, once from the cache.
    EXPECT_EQ(drawn_from_cache(c.rect, c.radius, c.color), expected);
    EXPECT_EQ(drawn_from_cache(c.rect, c.radius, c.color), expected);
  }
}

TEST(RoundedBoxImage, KeepsApartBoxesThatDifferWithinAPixel) {
  const QColor color(30, 120, 220);
  const QRectF whole(4, 4, 40, 20);
  const QRectF shifted = whole.translated(0.5, 0);
  ASSERT_TRUE(rounded_box_image(whole, 6, color));
  EXPECT_EQ(drawn_from_cache(shifted, 6, color), drawn_directly(shifted, 6, color));
  EXPECT_NE(drawn_from_cache(shifted, 6, color), drawn_from_cache(whole, 6, color));
}

// Outside its ink every pixel is transparent, the ink's edges are not, and the alike rows are
// one row repeated: a straight-sided box's middle.
TEST(RoundedBoxImage, KnowsItsInkAndItsAlikeRows) {
  struct Case {
    QRectF rect;
    qreal radius;
    int least_alike;
  };
  const Case cases[] = {
      {{4, 4, 3, 300}, 1.5, 290},        // a level strip's bar on whole pixels
      {{4.4, 3.7, 3, 120.6}, 1.5, 110},  // within pixels
      {{2.3, 5.7, 50, 24}, 12, 0},       // round ends: no two rows alike
      {{0.5, 0.5, 40, 20}, 4, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rect.x() << "," << c.rect.y() << " " << c.rect.width() << "x"
                                    << c.rect.height());
    const auto box = rounded_box_image(c.rect, c.radius, QColor(196, 35, 27));
    ASSERT_TRUE(box);
    const QImage& image = box->image;
    QRect painted;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) != 0) painted |= QRect(x, y, 1, 1);
      }
    }
    EXPECT_EQ(box->ink, painted);
    EXPECT_GE(box->alike_last - box->alike_first, c.least_alike);
    EXPECT_GE(box->alike_first, box->ink.top());
    EXPECT_LE(box->alike_last, box->ink.bottom() + 1);
    for (int y = box->alike_first + 1; y < box->alike_last; ++y) {
      const uchar* alike = image.constScanLine(box->alike_first);
      ASSERT_EQ(std::memcmp(image.constScanLine(y), alike, image.bytesPerLine()), 0) << y;
    }
  }
}

TEST(RoundedBoxImage, LeavesLargeBoxesToTheCaller) {
  EXPECT_FALSE(rounded_box_image({0, 0, 1000, 800}, 8, QColor(30, 120, 220)));
}

}  // namespace
}  // namespace ui::qt
