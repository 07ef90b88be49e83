/*
 * Compares text drawn through the run cache with the same text drawn directly by Qt, pixel for
 * pixel. Each check paints a copy of a backdrop twice through one helper, once on either path, and
 * expects equal images. The cache's counters then tell whether kept pixels were used, which the
 * images alone cannot show. The counters and kept runs outlive a single drawing, so the tests
 * compare counts with a value read beforehand instead of with fixed numbers.
 */
#include <gtest/gtest.h>

#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <string>

#include "ui/qt/fonts.h"
#include "ui/qt/text_runs.h"
#include "ui/test/offscreen.h"

namespace ui::qt {
namespace {

constexpr QSize kImage{160, 60};

// A backdrop with every pixel different, so that any difference in blending shows.
QImage backdrop(QImage::Format format, int seed = 0) {
  // The seed shifts the colours: pixel (10, 8) is (30, 40, 80) with seed 0 and (120, 158, 170)
  // with seed 90. qRgb makes each pixel opaque.
  QImage image(kImage, format);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      image.setPixel(x, y, qRgb((x * 3 + seed) % 256, (y * 5 + seed * 7) % 256, (x * y + seed) % 256));
    }
  }
  return image;
}

// A backdrop that is transparent in places, as an offscreen window is before its first box.
QImage see_through(QImage::Format format) {
  // Just the size and format of the backdrop are used, since the fill wipes its pixels. The left
  // 80 columns then become a half-transparent blue, and the right 80 stay fully transparent.
  QImage image = backdrop(format);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.fillRect(QRect(0, 0, 80, 60), QColor(20, 40, 200, 120));
  return image;
}

struct Sample {
  std::string text;
  FontSpec font;
  QColor color;
};

using PainterSetup = std::function<void(QPainter&)>;

void no_setup(QPainter&) {}

// The run drawn on `image` at `at` as Qt draws it, or through the cache.
QImage drawn(QImage image, const Sample& run, QPointF at, bool cached, const PainterSetup& setup = no_setup,
             bool rect_clips = true) {
  // The image came by value, so painting here leaves the caller's backdrop unchanged and it can
  // serve for the next drawing.
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  // The setup runs before the text is drawn, so its clip, opacity or transform applies to both
  // paths alike.
  setup(p);
  // Both paths use the same prepared text and font, so a difference between their images comes
  // from the cache.
  const PreparedText prepared = prepared_text(run.text, run.font);
  p.setFont(prepared.font);
  p.setPen(run.color);
  if (cached) {
    draw_text_run(p, at, {run.text, run.font, prepared.text}, rect_clips);
  } else {
    p.drawStaticText(at, prepared.text);
  }
  return image;
}

class TextRuns : public testing::Test {
 protected:
  // Text and painters need a running Qt application, so this comes before any drawing in each
  // test.
  void SetUp() override { test::ensure_offscreen_qt(); }
};

// Covers whole and fractional positions, overlapping glyphs, translucent colours, an opaque format
// and a see-through backdrop.
TEST_F(TextRuns, CopiedRunsAreThePixelsQtDraws) {
  const FontSpec plain{"Inter", 13, 400, false};
  const FontSpec bold_italic{"Inter", 11.5f, 700, true};
  const FontSpec mono{"Menlo", 12, 400, false};
  struct Case {
    Sample run;
    QPointF at;
    QImage::Format format;
    bool transparent;
  };
  const Case cases[] = {
      {{"Apply 12", plain, QColor(20, 20, 20)}, {10, 8}, QImage::Format_ARGB32_Premultiplied, false},
      {{"Apply 12", plain, QColor(20, 20, 20)}, {10.3, 8.6}, QImage::Format_ARGB32_Premultiplied, false},
      // Glyphs that overlap their neighbours, where blending order counts.
      {{"fiffy Tr AVA WAV", bold_italic, QColor(250, 250, 250)}, {3.75, 20.125}, QImage::Format_ARGB32_Premultiplied, false},
      {{"Track 7 with a name", plain, QColor(200, 30, 60, 140)}, {5.5, 30}, QImage::Format_ARGB32_Premultiplied, false},
      {{"cmd-shift-e", mono, QColor(0, 120, 255)}, {40.2, 4.9}, QImage::Format_RGB32, false},
      {{"Normalize", plain, QColor(255, 255, 255, 200)}, {6.4, 12.2}, QImage::Format_ARGB32_Premultiplied, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.run.text << " at " << c.at.x() << "," << c.at.y() << " format "
                                    << c.format);
    const QImage under = c.transparent ? see_through(c.format) : backdrop(c.format);
    const QImage expected = drawn(under, c.run, c.at, false);
    // Without this check, two drawings that both left the backdrop as it was would pass as equal.
    ASSERT_NE(expected, under) << "the run draws nothing";
    const std::size_t copied = text_run_cache_stats().copied;
    // Once as drawn, then from the kept pixels.
    EXPECT_EQ(drawn(under, c.run, c.at, true), expected);
    EXPECT_EQ(drawn(under, c.run, c.at, true), expected);
    // Two cached drawings raise the counter by one: the first does not count as copied, the second
    // does.
    EXPECT_EQ(text_run_cache_stats().copied, copied + 1);
    // Moved by whole pixels over other pixels, and back over the first ones.
    const QImage other = backdrop(c.format, 90);
    // A whole-pixel step keeps the fraction of the position, for example (10.3, 8.6) becomes
    // (41.3, 17.6), so the glyph shapes stay the same while the pixels under them change.
    const QPointF moved = c.at + QPointF(31, 9);
    EXPECT_EQ(drawn(other, c.run, moved, true), drawn(other, c.run, moved, false));
    EXPECT_EQ(drawn(under, c.run, c.at, true), expected);
  }
}

// Puts a run in the cache, then draws it at the same place under conditions that change the
// result. Serving the kept pixels there would give a wrong image, so each case must still equal
// Qt's own drawing.
TEST_F(TextRuns, KeptRunsDoNotStandInWhereTheyWouldDrawOtherPixels) {
  const Sample run{"Export finished", {"Inter", 14, 400, false}, QColor(10, 10, 10)};
  const QPointF at(20.25, 18.5);
  const QImage under = backdrop(QImage::Format_ARGB32_Premultiplied);
  // Drawn twice, so that the run is already being served from kept pixels when the cases start.
  drawn(under, run, at, true);
  drawn(under, run, at, true);

  struct Case {
    const char* name;
    PainterSetup setup;
    bool rect_clips;
  };
  // The setup below captures this path by reference, so it has to live as long as the cases do.
  QPainterPath rounded;
  rounded.addEllipse(QRectF(12, 8, 120, 40));  // through the run
  const Case cases[] = {
      {"a clip through the run", [](QPainter& p) { p.setClipRect(QRectF(0, 0, 60.5, 60)); }, true},
      {"a clip with a fractional edge at the run",
       [](QPainter& p) { p.setClipRect(QRectF(20.6, 0, 140, 60)); }, true},
      {"a rounded clip", [&](QPainter& p) { p.setClipPath(rounded); }, false},
      {"half opacity", [](QPainter& p) { p.setOpacity(0.5); }, true},
      {"a scale", [](QPainter& p) { p.scale(2, 2); }, true},
      {"a shift within a pixel", [](QPainter& p) { p.translate(0.5, 0); }, true},
      {"another blend", [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The direct drawing gets no rect_clips, because the flag is read on the cached path alone. It
    // is false just for the clip that is not a rectangle.
    EXPECT_EQ(drawn(under, run, at, true, c.setup, c.rect_clips), drawn(under, run, at, false, c.setup));
  }
  // A changed pixel under the run: drawn again, and the first pixels still serve the first place.
  QImage touched = under;
  // The pixel lies close to the start of the run at (20.25, 18.5), within the area the run is
  // blended over.
  touched.setPixel(30, 26, qRgb(255, 0, 0));
  EXPECT_EQ(drawn(touched, run, at, true), drawn(touched, run, at, false));
  // The second drawing checks what was kept from the touched backdrop, the next line that the
  // untouched one still gets its own pixels.
  EXPECT_EQ(drawn(touched, run, at, true), drawn(touched, run, at, false));
  EXPECT_EQ(drawn(under, run, at, true), drawn(under, run, at, false));
}

TEST_F(TextRuns, ServesRunsCutByTheSameClipOnly) {
  const Sample run{"Open the file", {"Inter", 13, 400, false}, QColor(240, 240, 240)};
  // A backdrop that repeats every 20 × 10 pixels, so that a run moved by that meets the same pixels.
  QImage under(kImage, QImage::Format_ARGB32_Premultiplied);
  // The factors keep the channels within a byte: at most 19 * 12 = 228 and 9 * 25 = 225.
  for (int y = 0; y < under.height(); ++y) {
    for (int x = 0; x < under.width(); ++x) under.setPixel(x, y, qRgb(x % 20 * 12, y % 10 * 25, 90));
  }
  const QPointF at(12.5, 22.25);
  // The clip moves with the run: unshifted it spans x from 12.6 to 50.9, and shifted by 40 from
  // 52.6 to 90.9, so the run is cut at the same glyph columns.
  auto cut_at = [](QPointF shift) {
    return [shift](QPainter& p) { p.setClipRect(QRectF(12.6, 0, 38.3, 60).translated(shift)); };
  };
  // Two periods across and one down, so the moved run meets the same backdrop.
  const QPointF moved(40, 10);
  const std::size_t copied = text_run_cache_stats().copied;
  EXPECT_EQ(drawn(under, run, at, true, cut_at({})), drawn(under, run, at, false, cut_at({})));
  EXPECT_EQ(drawn(under, run, at + moved, true, cut_at(moved)), drawn(under, run, at + moved, false, cut_at(moved)));
  EXPECT_EQ(text_run_cache_stats().copied, copied + 1);
  // Neither a run cut elsewhere nor a whole one is served by the cut run's pixels.
  EXPECT_EQ(drawn(under, run, at, true, cut_at({1, 0})), drawn(under, run, at, false, cut_at({1, 0})));
  const QImage whole = drawn(under, run, at, false);
  EXPECT_EQ(drawn(under, run, at, true), whole);
  EXPECT_EQ(drawn(under, run, at, true), whole);
}

// An image with a device pixel ratio of 2 and one in a 24-bit format must leave both the number of
// kept runs and their bytes as they were.
TEST_F(TextRuns, KeepsNothingForRunsOnOtherDevices) {
  const Sample run{"Gain", {"Inter", 12, 400, false}, QColor(0, 0, 0)};
  const TextRunCacheStats before = text_run_cache_stats();
  QImage scaled = backdrop(QImage::Format_ARGB32_Premultiplied);
  scaled.setDevicePixelRatio(2);
  drawn(scaled, run, {4, 4}, true);
  drawn(backdrop(QImage::Format_RGB888), run, {4, 4}, true);
  EXPECT_EQ(text_run_cache_stats().runs, before.runs);
  EXPECT_EQ(text_run_cache_stats().bytes, before.bytes);
}

}  // namespace
}  // namespace ui::qt
