// The equaliser's response curve: its points, its pixels at the sheet's size in both
// appearances, and the cascade's gain against the spectrum of its impulse response.

#include "editor/sheets/eq_response.h"

#include <fftw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <mutex>
#include <vector>

#include "dsp/effects/filter_bank_processor.h"
#include "dsp/fftw_planner.h"
#include "widgets/appearance.h"
#include "widgets/testing/widget_harness.h"

namespace sound_app::editor::sheets {
namespace {

// Checks the equaliser curve at three levels: the pixels of a rendered canvas, the points and
// painter calls behind it, and the gain in decibels. The pixel tests run once per appearance; each
// draws its settings through the fixture, then searches single columns for the curve's colour. The
// last test works without the canvas, filtering an impulse through the designed sections and
// comparing its Fourier transform with the gain function.
constexpr float kWidth = 460;
constexpr float kHeight = 110;

session::Equalizer flat() { return session::Equalizer{}; }

// Pixel channels run from 0 to 255 and Rgba channels from 0 to 1, hence the scaling; alpha is left
// out of the sum.
float distance(ui::test::Pixel a, ui::Rgba b) {
  return std::abs(a.r - b.r * 255) + std::abs(a.g - b.g * 255) + std::abs(a.b - b.b * 255);
}

class EqPixels : public ::testing::TestWithParam<bool> {
 protected:
  EqPixels() : h(GetParam()) {}
  // Must run before curve_row, which needs both the rendered frame and the curve colour stored
  // here.
  void draw(session::Equalizer settings) {
    h.render(
        [this, settings](ui::ViewContext& cx) {
          const ui::UiPalette& palette = ui::theme_colors(cx);
          // The palette is reachable only through the view context, so the colour is kept here for
          // the search after rendering.
          curve = palette.primary;
          EqCanvas canvas{.background = palette.border, .curve = palette.primary, .settings = session::Effect(settings)};
          return ui::div()
              .size_full()
              .bg(palette.background)
              .child(ui::canvas(nullptr,
                                [canvas](ui::Bounds b, ui::Painter& p, ui::ViewContext&) { draw_eq_response(canvas, b, p); })
                         .w(kWidth)
                         .h(kHeight))
              .into_any_element();
        },
        {kWidth, kHeight});
  }
  // The row in column x nearest to the curve's colour.
  int curve_row(int x) {
    const ui::Rgba want = curve.to_rgba();
    int best = 0;
    for (int y = 0; y < static_cast<int>(kHeight); ++y) {
      // The strict comparison keeps the topmost row on a tie. Some row is returned even for a
      // column without the curve, so a test has to compare it with an expected height.
      if (distance(h.pixel(x, y), want) < distance(h.pixel(x, best), want)) best = y;
    }
    return best;
  }

  ui::test::WidgetHarness h;
  ui::Hsla curve;
};

TEST_P(EqPixels, FlatSettingsLieOnTheMiddleRow) {
  draw(flat());
  for (const int x : {2, 100, 300, 450}) EXPECT_NEAR(curve_row(x), kHeight / 2, 1) << x;
}

TEST_P(EqPixels, EighteenDecibelsOfBassRiseThreeQuartersUp) {
  session::Equalizer bass = flat();
  bass.low_shelf_db = 18;
  draw(bass);
  // 18 dB takes three quarters of the half height less a 4 pixel margin: 55 - 0.75 * 51 = 16.75,
  // counted from the top.
  const float expected = kHeight / 2 - 0.75f * (kHeight / 2 - 4);
  EXPECT_NEAR(curve_row(3), expected, 2);
  EXPECT_NEAR(curve_row(450), kHeight / 2, 1) << "the treble stays flat";
}

TEST_P(EqPixels, ALowCutAt500HzSitsOnTheBottomEdgeAtTheLeft) {
  session::Equalizer cut = flat();
  cut.high_pass = true;
  cut.high_pass_hz = 500;
  draw(cut);
  // So far below the cut the curve is expected to rest on the bottom margin, row 106, instead of
  // leaving the canvas.
  EXPECT_NEAR(curve_row(2), kHeight - 4, 1);
  EXPECT_NEAR(curve_row(450), kHeight / 2, 1);
}

INSTANTIATE_TEST_SUITE_P(Appearances, EqPixels, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

TEST(EqResponse, PointsRunFromTwentyHertzOnePerColumnAndAtLeastTwo) {
  EXPECT_DOUBLE_EQ(eq_point_hz(0, 460), 20);
  // Index 460 is one past the last column, so 20 kHz is the end of the range and column 459 stays
  // just below it.
  EXPECT_NEAR(eq_point_hz(460, 460), 20000, 1e-6);
  EXPECT_LT(eq_point_hz(459, 460), 20000);
  const session::Effect settings(flat());
  EXPECT_EQ(eq_response_points(settings, {{0, 0}, {460, 110}}).size(), 460u);
  // One column would give a single point, which makes no line; the second point lands on the right
  // edge, 10 + 1 = 11.
  const std::vector<ui::Point> narrow = eq_response_points(settings, {{10, 20}, {1, 110}});
  ASSERT_EQ(narrow.size(), 2u);
  EXPECT_EQ(narrow[1].x, 11);
  EXPECT_EQ(narrow[0].y, 20 + 55);
}

TEST(EqResponse, NothingIsDrawnWithoutAnEqualiserSetting) {
  // Every painter call counts, masks included, so a stray push or pop would show as well.
  struct CountingPainter final : ui::Painter {
    void fill_rect(ui::Bounds, ui::Corners<float>, ui::Hsla) override { ++calls; }
    void outline_rect(ui::Bounds, ui::Corners<float>, float, ui::Hsla) override { ++calls; }
    void draw_image(const ui::Image&, ui::Bounds, ui::Corners<float>, bool) override { ++calls; }
    void stroke_polyline(std::span<const ui::Point>, float, ui::Hsla) override { ++calls; }
    void fill_polygon(std::span<const ui::Point>, ui::Hsla) override { ++calls; }
    void push_mask(ui::Bounds) override { ++calls; }
    void pop_mask() override { ++calls; }
    int calls = 0;
  } painter;
  draw_eq_response({.background = {}, .curve = {}, .settings = std::nullopt}, {{0, 0}, {460, 110}}, painter);
  EXPECT_EQ(painter.calls, 0);
  // The count is not reset; the 3 expected below relies on the first call having added nothing.
  draw_eq_response({.background = {}, .curve = {}, .settings = session::Effect(flat())}, {{0, 0}, {460, 110}},
                   painter);
  EXPECT_EQ(painter.calls, 3) << "background, 0 dB line and curve";
}

// The gain of one shelf section against the spectrum of its impulse response, at 1 Hz bins.
TEST(EqResponse, TheGainMatchesTheSpectrumOfTheImpulseResponse) {
  session::Equalizer shelf = flat();
  shelf.low_shelf_db = 9;
  shelf.low_shelf_hz = 200;
  const session::Effect settings(shelf);
  const dsp::FilterSections design = dsp::design_filter_sections(settings, kEqResponseRate);
  constexpr int kLength = 48000;
  std::vector<float> impulse(kLength, 0.0f);
  impulse[0] = 1;
  for (std::size_t s = 0; s < design.count; ++s) {
    const dsp::BiquadCoefficients& c = design.sections[s];
    // The delays start at zero for each section, and the samples are rewritten in place so that
    // one section's output feeds the next.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (float& sample : impulse) {
      const double x = sample;
      const double y = c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2;
      x2 = x1;
      x1 = x;
      y2 = y1;
      y1 = y;
      sample = static_cast<float>(y);
    }
  }
  std::vector<fftwf_complex> spectrum(kLength / 2 + 1);
  fftwf_plan plan = nullptr;
  {
    const std::lock_guard lock(dsp::fftw_planner_mutex());
    // FFTW_ESTIMATE leaves the input untouched while planning; a measuring plan would overwrite
    // the impulse response already stored there.
    plan = fftwf_plan_dft_r2c_1d(kLength, impulse.data(), spectrum.data(), FFTW_ESTIMATE);
  }
  fftwf_execute(plan);
  for (const int hz : {50, 1000, 10000}) {
    // The bin number equals the frequency because the length matches a 48000 Hz rate. FFTW does
    // not scale its forward transform, so a unit impulse gives the gain directly.
    const double magnitude = std::hypot(spectrum[hz][0], spectrum[hz][1]);
    EXPECT_NEAR(eq_gain_db(settings, hz), 20 * std::log10(magnitude), 0.05) << hz << " Hz";
  }
  EXPECT_GT(eq_gain_db(settings, 50), 6) << "the shelf lifts the bass";
  // Destroying a plan needs the planner lock just as making one does; only fftwf_execute may run
  // without it.
  const std::lock_guard lock(dsp::fftw_planner_mutex());
  fftwf_destroy_plan(plan);
}

}  // namespace
}  // namespace sound_app::editor::sheets
