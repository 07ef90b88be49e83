/*
 * Checks the arithmetic behind the wave area without opening a window: how height is split into
 * lanes, how a file is fitted to a width, and where the ruler puts ticks and labels. The ruler
 * tests build on each other. A step is chosen from the zoom, the step sets the precision of the
 * time text, and the measured text decides which labels have room. Extreme inputs are included
 * throughout, because zoom and position are doubles that can run far outside a real file.
 */
#include "editor/area/ruler.h"
#include "editor/area/wave_geometry.h"

#include <gtest/gtest.h>

#include <limits>

#include "document/history/document_tab.h"
#include "editor/tests/editor_doubles.h"
#include "editor/window/time_text.h"

namespace sound_app::editor {
namespace {

using testing::file_tab;

TEST(WaveGeometry, LanesShareTheSpaceBelowTheRulerWithTheSpectrogram) {
  struct Case {
    float height;
    std::uint64_t channels;
    bool spectrum;
    WaveAreaLayout expected;
  };
  // The lanes get the height less 68 px, divided by the channel count: 400 leaves 332, or 166 each
  // for two. At height 100 the remaining 32 is raised to 40 and shared with the spectrogram, 16.8
  // for the lane and 23.2 below it, so the content may reach past the given height.
  const Case cases[] = {
      {400, 1, false, {1, false, 0, 0, 68, 332}},
      {400, 2, false, {2, false, 0, 0, 68, 166}},
      {100, 1, true, {1, true, 84.8f, 23.2f, 68, 16.8f}},
      {10, 1, false, {1, false, 0, 0, 68, 40}},  // at least 40 px
      {600, 0, false, {1, false, 0, 0, 68, 532}},  // no channel counts as one
  };
  for (const Case& c : cases) {
    const WaveAreaLayout got = wave_lane_layout(c.height, c.channels, c.spectrum);
    EXPECT_EQ(got.channels, c.expected.channels) << c.height;
    EXPECT_EQ(got.spectrum_shown, c.expected.spectrum_shown) << c.height;
    EXPECT_FLOAT_EQ(got.spectrogram_top, c.expected.spectrogram_top) << c.height;
    EXPECT_FLOAT_EQ(got.spectrogram_height, c.expected.spectrogram_height) << c.height;
    EXPECT_FLOAT_EQ(got.lane_height, c.expected.lane_height) << c.height;
  }
  const WaveAreaLayout stereo = wave_lane_layout(400, 2, false);
  // The second lane starts one lane height below the first: 68 + 166.
  EXPECT_FLOAT_EQ(stereo.lane_top(1), 234.0f);
  EXPECT_FLOAT_EQ(stereo.waveform_bottom(400), 400.0f);
  EXPECT_FLOAT_EQ(wave_lane_layout(100, 1, true).waveform_bottom(100), 84.8f);
}

TEST(WaveGeometry, TheFirstFitShowsTheWholeFileOrOneSecondOver96PercentOfTheWidth) {
  document::DocumentTab half_second = file_tab(24000);
  half_second.fit_view(1000);
  // A file shorter than a second is fitted as if it lasted one: 48000 / 960 = 50. Its own length
  // would give 25, and an empty file would give 0.
  EXPECT_DOUBLE_EQ(half_second.frames_per_pixel, 50.0);
  EXPECT_TRUE(half_second.view_fitted);
  document::DocumentTab empty = file_tab(0);
  empty.view_start = 77;
  empty.fit_view(1000);
  EXPECT_DOUBLE_EQ(empty.frames_per_pixel, 50.0);
  EXPECT_EQ(empty.view_start, 0.0);
}

TEST(RulerStep, TicksLieAtLeast90PixelsApart) {
  struct Case {
    double frames_per_px;
    double step;
  };
  // The step is the first on the ladder that covers 90 px. At 48000 frames per pixel that is 90 s,
  // so 120 is taken; at 480 it is 0.9 s, so 1. Beyond the ladder the ends hold, 0.001 for zero and
  // 3600 for 1e12.
  const Case cases[] = {{10, 0.05}, {48000, 120}, {1e6, 3600}, {0.5, 0.001}, {1e12, 3600}, {0, 0.001}, {480, 1}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ruler_step(48000, c.frames_per_px), c.step) << c.frames_per_px;
}

TEST(FormatRulerTime, PrecisionFollowsTheStep) {
  struct Case {
    double t;
    double step;
    const char* text;
  };
  // Rounding comes before the split into minutes, so 59.999 in hundredths carries over to 1:00.00
  // instead of showing 60 seconds. Negative times show as zero, and huge ones stop at the largest
  // 64-bit count of seconds.
  const Case cases[] = {
      {75.25, 0.05, "1:15.25"}, {3725, 60, "1:02:05"},  {0.0041, 0.005, "0:00.004"}, {59.999, 0.1, "1:00.00"},
      {0, 1, "0:00"},          {-3, 1, "0:00"},         {3600, 3600, "1:00:00"},     {59.9996, 0.001, "1:00.000"},
      {1e300, 3600, "5124095576030431:00:15"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_ruler_time(c.t, c.step), c.text) << c.t;
}

TEST(PlayheadTagText, TenthsOfTheFrameCount) {
  EXPECT_EQ(position_text(48000 * 65 + 24000, 48000), "1:05.5");
  EXPECT_EQ(position_text(48000ull * 3600, 48000), "1:00:00.0");
  // Tenths are cut, not rounded, so the tag never runs ahead of the playhead: 3599.95 s stays
  // below the hour.
  EXPECT_EQ(position_text(static_cast<std::uint64_t>(3599.95 * 48000), 48000), "59:59.9");
  EXPECT_EQ(position_text(std::numeric_limits<std::uint64_t>::max(), 1), "5124095576030431:00:15.0");
}

// Stands in for font measuring, so "0:00" is exactly 32 px wide.
float eight_per_char(std::string_view text) { return 8.0f * static_cast<float>(text.size()); }

TEST(RulerTicks, TicksFromTheViewStartWithLabelsThatFit) {
  // 48 kHz at 480 frames per px: 100 px a second, one tick a second.
  const RulerView view{0, 480, 48000, 1000};
  const RulerTicks ruler = ruler_ticks(view, std::nullopt, eight_per_char);
  EXPECT_DOUBLE_EQ(ruler.step, 1.0);
  // The tick for 10 s would fall on x = 1000, the right edge itself, and is left out.
  EXPECT_EQ(ruler.ticks, (std::vector<float>{0, 100, 200, 300, 400, 500, 600, 700, 800, 900}));
  ASSERT_EQ(ruler.labels.size(), 10u);
  EXPECT_EQ(ruler.labels[0], (RulerLabel{4, "0:00"}));
  EXPECT_EQ(ruler.labels[9], (RulerLabel{904, "0:09"}));
  // A label that would cross the right edge is dropped, its tick kept.
  const RulerTicks narrow = ruler_ticks({0, 480, 48000, 930}, std::nullopt, eight_per_char);
  EXPECT_EQ(narrow.ticks.size(), 10u);
  EXPECT_EQ(narrow.labels.size(), 9u);
  // A tick up to 60 px left of the edge is drawn, without its label, which would start left
  // of 0; one further left is not.
  const RulerTicks scrolled = ruler_ticks({48000 * 1.5, 480, 48000, 300}, std::nullopt, eight_per_char);
  EXPECT_EQ(scrolled.ticks, (std::vector<float>{-50, 50, 150, 250}));
  EXPECT_EQ(scrolled.labels.front().left, 54);
  const RulerTicks further = ruler_ticks({48000 * 1.7, 480, 48000, 300}, std::nullopt, eight_per_char);
  EXPECT_EQ(further.ticks, (std::vector<float>{30, 130, 230}));
}

TEST(RulerTicks, LabelsKeepClearOfThePlayheadTag) {
  const RulerView view{0, 480, 48000, 1000};
  // The tag spans 203 to 311 (text 100 px); labels within 4 px of it go.
  const RulerTicks ruler = ruler_ticks(view, TagSpan{200, 100}, eight_per_char);
  std::vector<float> lefts;
  for (const RulerLabel& label : ruler.labels) lefts.push_back(label.left);
  // The labels at 204 and 304 both overlap the tag and are gone; the one at 104 ends at 136 and
  // stays.
  EXPECT_EQ(lefts, (std::vector<float>{4, 104, 404, 504, 604, 704, 804, 904}));
  // A label ending exactly at p − 1 stays.
  const RulerTicks touching = ruler_ticks(view, TagSpan{237, 40}, eight_per_char);
  // This label runs from 204 to 236, one pixel short of the playhead at 237.
  EXPECT_EQ(touching.labels[2].left, 204);
}

TEST(RulerTicks, AtMost401TicksAndNoneWhenTheViewLiesBeforeTheStart) {
  // A step of 0.001 s is 48000 px here, so the width would hold over 20000 ticks without the cap.
  const RulerTicks many = ruler_ticks({0, 0.001, 48000, 1e9f}, std::nullopt, eight_per_char);
  EXPECT_EQ(many.ticks.size(), 401u);
  const RulerTicks before = ruler_ticks({-1e9, 480, 48000, 100}, std::nullopt, eight_per_char);
  EXPECT_TRUE(before.ticks.empty());
  // At 1e300 adding a step no longer changes a double, so the search for ticks must still come to
  // an end.
  const RulerTicks far_end = ruler_ticks({1e300, 1e6, 48000, 100}, std::nullopt, eight_per_char);
  EXPECT_TRUE(far_end.ticks.empty());
}

}  // namespace
}  // namespace sound_app::editor
