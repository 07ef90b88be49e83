// What the editor window draws, by pixel, in both appearances: the transport's background and
// line, the record mark's dot and square, a selected tool, the learn column and the input strip.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "editor/tests/editor_doubles.h"
#include "prefs/preferences_update.h"
#include "widgets/appearance.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;
using testing::file_tab;

// Splits a 0xRRGGBB value by shifting and keeping the low eight bits, so 0xf6f6f7 becomes r 0xf6,
// g 0xf6, b 0xf7. The input has no alpha, so the pixel is made opaque.
ui::test::Pixel pixel_of(std::uint32_t rgb) {
  return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb), 255};
}

// Allows a difference of 2 per channel, so that rounding while blending fails no test. Alpha is
// not compared.
void expect_near(ui::test::Pixel shown, ui::test::Pixel wanted, const std::string& what) {
  EXPECT_NEAR(shown.r, wanted.r, 2) << what;
  EXPECT_NEAR(shown.g, wanted.g, 2) << what;
  EXPECT_NEAR(shown.b, wanted.b, 2) << what;
}

// The parameter is the appearance, true for dark, so each TEST_P body runs once in either and
// picks its expected colours with pick().
class WindowPixels : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // The appearance is set before the document opens, so the tests find the document under the
    // theme they ask for.
    f.h.app().update([dark = dark()](ui::App& app) { ui::set_theme_mode(dark, app); });
    f.open(file_tab(48000 * 10));
  }
  bool dark() const { return GetParam(); }
  // The light or the dark of a colour pair.
  std::uint32_t pick(std::uint32_t light, std::uint32_t dark_colour) const { return dark() ? dark_colour : light; }
  // The casts drop the fraction: for coordinates of zero or more, a point at 12.8 reads pixel 12.
  ui::test::Pixel at(float x, float y) const { return f.h.pixel(static_cast<int>(x), static_cast<int>(y)); }
  void redraw() {
    f.run([](Editor&, EditorContext& cx) { cx.notify(); });
  }

  // Mutable so that the const helper at() can ask the harness for pixels.
  mutable EditorFixture f;
};

TEST_P(WindowPixels, TheTransportSitsOnThePanelBackgroundUnderItsLine) {
  const ui::Bounds bar = f.h.bounds("transport");
  // Three pixels in from the left and bottom edges keeps clear of the line, which is read on the
  // bar's first row below.
  expect_near(at(bar.left() + 3, bar.bottom() - 3), pixel_of(pick(0xf6f6f7, 0x222225)), "background");
  expect_near(at(bar.left() + 3, bar.top()), pixel_of(pick(0xe4e4e7, 0x2e2e33)), "top line");
}

TEST_P(WindowPixels, TheRecordMarkIsADotThenARoundedSquareDuringATake) {
  const ui::test::Pixel danger = pixel_of(pick(0xc4231b, 0xff6b62));
  // The bounds are looked up at each call, since starting a take can change the layout between two
  // readings.
  auto corner = [&] {
    const ui::Bounds mark = f.h.bounds("record-mark");
    return at(mark.left() + 1, mark.top() + 2);
  };
  auto middle = [&] {
    const ui::Bounds mark = f.h.bounds("record-mark");
    return at(mark.left() + 7, mark.top() + 7);
  };
  expect_near(middle(), danger, "dot");
  EXPECT_NE(corner(), danger) << "a dot leaves its corners";
  f.run([](Editor& e, EditorContext& cx) {
    e.play.take.emplace();
    e.play.take->target = play::TakeTarget::NewDocument;
    cx.notify();
  });
  expect_near(middle(), danger, "square");
  // With a corner radius of 4 the arc's centre is (4, 4). The centre of pixel (1, 2) is (1.5,
  // 2.5), about 2.9 px away, so it is inside the fill.
  expect_near(corner(), danger, "a square with 4 px corners fills (1, 2)");
}

TEST_P(WindowPixels, ASelectedToolStandsOnTheAccentTint) {
  const ui::Bounds spectrum = f.h.bounds("spectrum");
  // Read before the preference changes, because this colour serves twice: as the backdrop for the
  // expected tint and as the value the selected button must differ from.
  const ui::test::Pixel off = at(spectrum.left() + 3, spectrum.top() + 14);
  ::shell::prefs::update_preferences(f.h.app(), [](::shell::prefs::Preferences& p) { p.spectrum = true; });
  redraw();
  const ui::Bounds selected = f.h.bounds("spectrum");
  // Packs the three channels back into 0xRRGGBB, the reverse of pixel_of().
  const ui::Hsla under = ui::rgb((std::uint32_t{off.r} << 16) | (std::uint32_t{off.g} << 8) | off.b);
  // The expected colour is the primary colour at 24 % in dark or 12 % in light, laid over the
  // unselected pixel, so it follows the theme instead of a fixed value.
  const ui::Rgba c =
      ui::paint_over(ui::theme_colors(f.h.app()).primary.opacity(dark() ? 0.24f : 0.12f), under).to_rgba();
  // Rounds to the nearest byte where a plain cast would cut: 0.5 gives 127.5 and so 128.
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(v * 255)); };
  const ui::test::Pixel on = at(selected.left() + 3, selected.top() + 14);
  EXPECT_NE(on, off);
  expect_near(on, {byte(c.r), byte(c.g), byte(c.b), 255}, "selected");
}

TEST_P(WindowPixels, TheLearnColumnHasTheSidebarBackgroundAndALeftLine) {
  f.run([](Editor& e, EditorContext& cx) { e.toggle_learn_panel(cx); });
  const ui::Bounds column = f.h.bounds("learn-column");
  EXPECT_EQ(column.size.width, 380);
  expect_near(at(column.left(), column.top() + 40), pixel_of(pick(0xe4e4e7, 0x2e2e33)), "left line");
  // Eight pixels in is past the one pixel line and inside the column's padding, so no panel
  // content covers the point.
  expect_near(at(column.left() + 8, column.top() + 8), pixel_of(pick(0xfbfbfc, 0x1b1b1e)), "background");
}

TEST_P(WindowPixels, TheInputStripPaintsItsBarsOverTheMeterBackground) {
  f.run([](Editor& e, EditorContext& cx) {
    e.play.take.emplace();
    e.play.take->target = play::TakeTarget::NewDocument;
    // One loud and one silent value: the samples at x = 1 and x = 5 below fall on the first and
    // the second bar.
    e.play.take->envelope = {1.0f, 0.0f};
    cx.notify();
  });
  const ui::Bounds strip = f.h.bounds("input-strip");
  const float middle = strip.top() + strip.size.height / 2;
  // A full bar spans from 10 % to 50 % of the height, measured from the top, so a sample at 20 %
  // is well inside it.
  expect_near(at(strip.left() + 1, strip.top() + strip.size.height * 0.2f), pixel_of(pick(0xc4231b, 0xff6b62)),
              "a full-scale bar reaches 40 % of the height above the line");
  expect_near(at(strip.left() + 5, strip.top() + strip.size.height * 0.2f), pixel_of(pick(0xe4e4e8, 0x111113)),
              "a silent bar stays near the line");
  // x = 20 is past both bars, so the line and the background show there without a bar over them.
  expect_near(at(strip.left() + 20, middle), pixel_of(pick(0xe4e4e7, 0x2e2e33)), "the centre line");
  expect_near(at(strip.left() + 20, middle + 10), pixel_of(pick(0xe4e4e8, 0x111113)), "the background");
}

INSTANTIATE_TEST_SUITE_P(Appearances, WindowPixels, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Dark" : "Light"; });

}  // namespace
}  // namespace sound_app::editor
