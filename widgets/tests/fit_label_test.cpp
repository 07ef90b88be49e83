/*
 * Checks when a label cuts its text and offers the whole of it in a tooltip, and when it hides the
 * text instead. The rule is tested first as a plain function of widths, then on a laid-out label
 * whose text, width and threshold come from the fixture. A label learns whether it fits from a
 * frame already laid out, so a change takes a second frame to show, and the tests run the harness
 * until idle before they look.
 */
#include "widgets/fit_label.h"

#include "ui/text.h"
#include "ui/test/input.h"
#include "widgets/testing/widget_harness.h"

#include <gtest/gtest.h>

#include <chrono>

namespace ui::fit {
namespace {

using namespace std::chrono_literals;

// Text of 50.6 in 50 is over by more than 0.5 and is cut; 50.5 is not. Hiding needs both a cut and
// a label below the threshold: 40 in 47.9 fits and stays visible, while 60 in 48 is cut but not
// hidden, as 48 is not below 48.
TEST(FitLabelRule, CutOnlyBeyondHalfAPixelAndHiddenOnlyBelowTheThreshold) {
  struct Case {
    float text, label;
    std::optional<float> hide_below;
    bool cut, hidden;
  };
  const Case cases[] = {
      {50, 50, {}, false, false},   {50.5f, 50, {}, false, false}, {50.6f, 50, {}, true, false},
      {60, 47.9f, 48, true, true},  {60, 48, 48, true, false},     {40, 30, 48, true, true},
      {40, 47.9f, 48, false, false}, {0, 0, 48, false, false},     {500, 1, {}, true, false},
  };
  for (const Case& c : cases) {
    const FitState s = measure_fit(c.text, c.label, c.hide_below);
    EXPECT_EQ(s.cut, c.cut) << c.text << " in " << c.label;
    EXPECT_EQ(s.hidden, c.hidden) << c.text << " in " << c.label;
  }
}

struct FitFixture : ::testing::Test {
  test::WidgetHarness h;
  std::string text = "Recording length 00:12:31.250";
  float width = 400;
  std::optional<float> hide_below;

  void SetUp() override {
    h.render([this](ViewContext&) {
      // flex_1 makes the label fill the "room" box, so `width` sets the label's own width.
      FitLabel label("length", text, div().text_size(13).flex_1());
      label.hide_below = hide_below;
      return div().flex_row().child(div().id("room").w(width).flex_row().child(std::move(label))).into_any_element();
    });
  }
  // Changing a field alone draws nothing: the refresh asks for a new frame, and running until idle
  // lets the label measure and settle.
  void set(float new_width) {
    width = new_width;
    h.app().refresh_windows();
    h.run_until_idle();
  }
  // The size must match text_size(13) in SetUp, since the tests work within a tenth of a pixel of
  // the limit.
  float text_width() {
    TextStyle style;
    style.size = 13;
    return measure_line(text, style);
  }
  // Moves the pointer off the label again before returning, so that a later call starts without a
  // hover.
  bool has_tooltip() {
    test::mouse_move(h, test::centre(h, "length"));
    h.advance(600ms);
    const bool shown = h.find("length.tooltip-card") != nullptr;
    test::mouse_move(h, {790, 590});
    return shown;
  }
  bool hidden() {
    // A label without this node counts as not hidden.
    const FrameNode* inner = h.find("length.hidden-text");
    return inner && inner->hidden;
  }
};

TEST_F(FitFixture, ThePixelRuleInALaidOutLabel) {
  const float t = text_width();
  set(t);
  EXPECT_FALSE(has_tooltip());
  set(t - 0.5f);
  EXPECT_FALSE(has_tooltip());
  set(t - 0.6f);
  // Hovers by hand, because has_tooltip() would move the pointer away before the tooltip's text
  // could be read.
  test::mouse_move(h, test::centre(h, "length"));
  h.advance(600ms);
  EXPECT_EQ(h.text("length.tooltip-title"), text);
  EXPECT_EQ(h.style("length")->text.overflow, TextOverflow::Ellipsis);
  EXPECT_EQ(h.style("length")->text.white_space, WhiteSpace::NoWrap);
}

TEST_F(FitFixture, BelowTheThresholdTheTextIsHiddenWithoutATooltip) {
  // Set before the first set(), whose redraw is what brings the threshold into the label.
  hide_below = 48;
  set(47.9f);
  EXPECT_TRUE(hidden());
  EXPECT_FALSE(has_tooltip());
  EXPECT_EQ(h.bounds("length").size.width, 47.9f);  // hidden text keeps its place
  set(48);
  EXPECT_FALSE(hidden());
  EXPECT_TRUE(has_tooltip());
  set(400);
  EXPECT_FALSE(hidden());  // a text that fits is never hidden
  EXPECT_FALSE(has_tooltip());
}

TEST_F(FitFixture, AnEmptyTextNeverCounts) {
  text = "";
  set(0);
  EXPECT_FALSE(has_tooltip());
  EXPECT_FALSE(hidden());
}

TEST_F(FitFixture, AtLeastTwentyPixelsInAParentWithNoRoom) {
  set(0);
  EXPECT_GE(h.bounds("length").size.width, 20);
}

TEST_F(FitFixture, WideningRemovesTheTooltipOnTheNextFrameAndSettlesInTwoFrames) {
  set(60);
  ASSERT_TRUE(has_tooltip());
  // These are the steps of set() taken apart, so that the redraw count can be read between the
  // refresh and the drawing.
  width = 400;
  h.app().refresh_windows();
  const std::uint64_t before = h.redraw_count();
  const test::Idle idle = h.run_until_idle();
  EXPECT_TRUE(idle) << idle.message;
  EXPECT_EQ(h.redraw_count() - before, 2u);  // the frame that measures, then the one that uses it
  EXPECT_FALSE(has_tooltip());
  // Nothing changed: one frame, no second.
  h.app().refresh_windows();
  const std::uint64_t settled = h.redraw_count();
  h.run_until_idle();
  EXPECT_EQ(h.redraw_count() - settled, 1u);
}

TEST_F(FitFixture, ANewTextStartsFromAFreshState) {
  set(60);
  ASSERT_TRUE(has_tooltip());
  text = "Short";
  // Not done through set(), which would run past the first frame that this test wants to see.
  h.app().refresh_windows();
  h.app().draw_windows();  // the first frame of the new text draws it whole, without a tooltip
  EXPECT_FALSE(h.find("length.tooltip"));
  h.run_until_idle();
  EXPECT_FALSE(has_tooltip());
}

}  // namespace
}  // namespace ui::fit
