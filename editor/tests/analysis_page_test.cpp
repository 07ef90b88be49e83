// The Analysis page: the Measure button, the figures of the current revision only, the peak
// warning, and the spectrum curve's painter.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "editor/panels/spectrum_curve.h"
#include "editor/tests/panel_fixture.h"

namespace sound_app::editor {
namespace {

using namespace testing;

// Builds a finished analysis with fixed figures; the arguments are the values that decide the peak
// warning, the offset text and whether the figures are shown at all. The loudness range is left
// unset, which the page shows as "-".
document::FileAnalysis analysis_of(float true_peak, std::vector<float> dc, std::uint64_t revision) {
  document::FileAnalysis analysis;
  analysis.loudness.integrated_lufs = -16.34;
  analysis.loudness.true_peak_dbtp = true_peak;
  analysis.loudness.peak_db = -3.25f;
  analysis.loudness.rms_db = -20.0f;
  analysis.loudness.clipped_percent = 0.0125f;
  analysis.loudness.dc_offset = std::move(dc);
  analysis.spectrum = {-20, -30, -40};
  analysis.document_revision = revision;
  analysis.end = 48000;
  return analysis;
}

// Brings the page on screen with a one-second file open and no analysis yet.
PanelFixture& analysis_fixture(PanelFixture& p) {
  p.set_advanced(true);
  p.open(file_tab(48000));
  p.show_right(kAnalysisPage);
  return p;
}

TEST(AnalysisPageTest, FiguresShowOnlyForTheCurrentRevision) {
  PanelFixture p;
  analysis_fixture(p);
  EXPECT_FALSE(p.shown("stat-lufs"));
  // Figures count as current while the revision stored with them equals that of the tab.
  const std::uint64_t revision = p.f.tab(0).document_revision;
  p.change_tab([&](document::DocumentTab& tab) { tab.analysis = analysis_of(-0.95f, {0.0012f, -0.0031f}, revision); });
  // The texts join label and value, with rounding on the stored numbers. As a float, -0.95 lies
  // slightly nearer zero and gives -0.9; -3.25 is an exact tie and goes to the even digit, -3.2.
  EXPECT_EQ(p.f.h.text("stat-lufs"), "Loudness-16.3 LUFS");
  EXPECT_EQ(p.f.h.text("stat-lra"), "Loudness range-");
  EXPECT_EQ(p.f.h.text("stat-tp"), "True peak-0.9 dBTP");
  EXPECT_EQ(p.f.h.text("stat-peak"), "Peak level-3.2 dB");
  // The channel furthest from zero is shown, without its sign and in percent: -0.0031 becomes
  // 0.310.
  EXPECT_EQ(p.f.h.text("stat-dc"), "Off-centre (DC)0.310 %");
  EXPECT_EQ(p.f.h.text("stat-clip"), "Clipped samples0.013 %");
  EXPECT_TRUE(p.shown("peak-warning"));
  EXPECT_TRUE(p.shown("spectrum-curve"));
  EXPECT_EQ(p.f.h.bounds("spectrum-curve").size.height, 120);

  // Any other revision hides the figures. The button then offers a new measurement and stays
  // enabled.
  p.change_tab([&](document::DocumentTab& tab) { tab.analysis->document_revision = revision - 1; });
  EXPECT_FALSE(p.shown("stat-lufs"));
  EXPECT_EQ(p.f.h.text("analyze"), "Measure");
  EXPECT_FALSE(p.disabled_button("analyze"));
}

TEST(AnalysisPageTest, ThePeakWarningNeedsAPeakAboveMinusOne) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float peak;
    std::vector<float> dc;
    bool warning;
    std::string dc_text;
  };
  // The limit itself gives no warning, and neither does a peak that is no number. For the offset,
  // channels that are no number are skipped: {nan, 0.5} gives 50 %, while no usable channel gives
  // 0.
  const std::vector<Case> cases = {{-0.95f, {}, true, "0.000 %"}, {-1.0f, {nan, 0.5f}, false, "50.000 %"},
                                   {nan, {nan}, false, "0.000 %"}};
  for (const Case& c : cases) {
    PanelFixture p;
    analysis_fixture(p);
    const std::uint64_t revision = p.f.tab(0).document_revision;
    p.change_tab([&](document::DocumentTab& tab) { tab.analysis = analysis_of(c.peak, c.dc, revision); });
    EXPECT_EQ(p.shown("peak-warning"), c.warning) << c.peak;
    EXPECT_NE(p.f.h.text("stat-dc").find(c.dc_text), std::string::npos) << p.f.h.text("stat-dc");
  }
}

TEST(AnalysisPageTest, MeasuringDimsTheButtonAndMeasureRaisesTheAction) {
  PanelFixture p;
  analysis_fixture(p);
  p.click("analyze");
  // The button asks for an analysis with `whole_file` false, as the Analyze action does.
  EXPECT_EQ(p.ops.analyses, std::vector<bool>{false});
  // The flag is set by hand to put the page into its busy state.
  p.change_tab([](document::DocumentTab& tab) { tab.analysis_running = true; });
  EXPECT_EQ(p.f.h.text("analyze"), "Measuring…");
  EXPECT_TRUE(p.disabled_button("analyze"));
  p.click("analyze");
  EXPECT_TRUE(p.ops.analyses.empty());
}

// Keeps the geometry of filled shapes and ignores the rest. Rectangles stay in drawing order,
// which the tests index by; of several polygons the last one remains.
class RecordingPainter final : public ui::Painter {
 public:
  void fill_rect(ui::Bounds bounds, ui::Corners<float>, ui::Hsla) override { rects.push_back(bounds); }
  void outline_rect(ui::Bounds, ui::Corners<float>, float, ui::Hsla) override {}
  void draw_image(const ui::Image&, ui::Bounds, ui::Corners<float>, bool) override {}
  void stroke_polyline(std::span<const ui::Point>, float, ui::Hsla) override {}
  // Copies the points, since a span does not own them.
  void fill_polygon(std::span<const ui::Point> points, ui::Hsla) override { polygon.assign(points.begin(), points.end()); }
  void push_mask(ui::Bounds) override {}
  void pop_mask() override {}
  std::vector<ui::Bounds> rects;
  std::vector<ui::Point> polygon;
};

panels::SpectrumCurve curve_of(std::vector<float> levels, std::uint32_t rate) {
  return {std::make_shared<const std::vector<float>>(std::move(levels)), ui::rgb(0xe4e4e7), ui::rgb(0x2f7bf6), rate};
}

// The axis runs from 20 Hz to half the sample rate, so a frequency f lies at log(f / 20) /
// log(rate / 2 / 20) of the width.
TEST(AnalysisPageTest, TheCurveFollowsTheBinsOnALogarithmicAxis) {
  const ui::Bounds box{{10, 20}, {200, 100}};
  RecordingPainter painter;
  panels::paint_spectrum_curve(curve_of({-50}, 44100), box, painter);
  // One point for each of the 200 columns, plus the two bottom corners that close the shape.
  ASSERT_EQ(painter.polygon.size(), 202u);
  EXPECT_EQ(painter.polygon.front(), (ui::Point{10, 120}));
  EXPECT_EQ(painter.polygon.back(), (ui::Point{210, 120}));
  // Skips the corners. A level of -50 lies halfway down the box: 20 + 100 / 2 = 70.
  for (std::size_t i = 1; i + 1 < painter.polygon.size(); ++i) EXPECT_NEAR(painter.polygon[i].y, 70, 1) << i;
  ASSERT_EQ(painter.rects.size(), 4u);
  const float span = std::log(22050.0f / 20);
  // The lines stand at 100, 1000 and 10000 Hz: log(5), log(50) and log(500) over log(1102.5),
  // about 0.23, 0.56 and 0.89 of the width.
  EXPECT_NEAR(painter.rects[1].origin.x - 10, 200 * std::log(5.0f) / span, 1);
  EXPECT_NEAR(painter.rects[2].origin.x - 10, 200 * 0.56f, 1);
  EXPECT_NEAR(painter.rects[3].origin.x - 10, 200 * 0.89f, 1);

  RecordingPainter low;
  panels::paint_spectrum_curve(curve_of({-50}, 8000), box, low);
  // Half of 8000 is 4000 Hz, so 10000 Hz would lie at log(500) / log(200), about 1.17 of the width
  // and past the right edge at 210.
  EXPECT_GT(low.rects[3].origin.x, 210);
}

TEST(AnalysisPageTest, ARateOfZeroAndBinsThatAreNoNumberStayInside) {
  const ui::Bounds box{{0, 0}, {100, 120}};
  RecordingPainter zero;
  panels::paint_spectrum_curve(curve_of({0, -50, -200, -50}, 0), box, zero);
  ASSERT_EQ(zero.polygon.size(), 102u);
  // Allows -1 to 121, the height of the box with one unit of slack, so the level of -200 must not
  // be drawn below the bottom.
  for (const ui::Point& point : zero.polygon) EXPECT_NEAR(point.y, 60, 61);
  EXPECT_NEAR(zero.polygon[1].y, 60, 1);  // every column reads the last bin

  RecordingPainter nan;
  panels::paint_spectrum_curve(curve_of({std::numeric_limits<float>::quiet_NaN(), 0, -200}, 48000), box, nan);
  // A bin that is no number is drawn at the bottom edge, like silence, so that no invalid
  // coordinate reaches the painter.
  EXPECT_EQ(nan.polygon[1].y, 120);
  EXPECT_EQ(nan.polygon.back().y, 120);
}

}  // namespace
}  // namespace sound_app::editor
