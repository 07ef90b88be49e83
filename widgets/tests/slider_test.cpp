/*
 * Drives a slider in a test window with presses, moves and keys, and checks the values it asks
 * for, its pixels, its number field and its accessibility. The fixture plays the host: it holds
 * the value and the settings, and show() installs a render callback that copies them into a new
 * Slider. A request from the slider reaches on_change, which logs it in changes, stores it in
 * value and asks for another frame. A test that alters a field itself must call show() or redraw()
 * before the slider can see it. The suite runs in two appearances.
 */
#include "widgets/slider.h"

#include "ui/input/accessibility.h"
#include "ui/input/pointer.h"
#include "ui/kit/root.h"
#include "ui/test/input.h"
#include "widgets/tests/nodes.h"
#include "widgets/tests/pixels.h"
#include "widgets/testing/widget_harness.h"

#include <gtest/gtest.h>

#include <functional>

namespace ui::components::slider {
namespace {

constexpr float kWidth = 400;  // the track, from x 20 to 420

// The bool parameter goes to the harness and picks the appearance, false for light and true for
// dark.
struct SliderFixture : ::testing::TestWithParam<bool> {
  test::WidgetHarness h{GetParam()};
  double value = 50;
  double min = 0, max = 100, default_value = 50, step = 1;
  std::uint16_t decimals = 0;
  std::optional<std::string> unit;
  SliderTrack track = SliderTrack::Plain;
  // When false the slider gets no on_change, so value stays what the test has set.
  bool reports = true;
  // Requests in order of arrival. A repeated or surplus request shows up here even where value
  // ends up right.
  std::vector<double> changes;

  // The callback captures this and reads the fields at render time, which is why redraw() alone
  // picks up later edits.
  void show() {
    h.render([this](ViewContext&) {
      Slider s("gain", "Gain");
      s.value = value;
      s.min = min;
      s.max = max;
      s.default_value = default_value;
      s.step = step;
      s.decimals = decimals;
      s.unit = unit;
      s.track = track;
      if (reports) {
        s.on_change = [this](double v, ViewContext& cx) {
          changes.push_back(v);
          // Writing the value back closes the loop. Without it the next frame would draw the old
          // value and the next key step would start from there.
          value = v;
          cx.app().refresh_windows();
        };
      }
      // 20 px of padding and a 400 px slider in a 440 px window leave 20 px on either side, so x
      // 430 lies off the track.
      return kit::root().bg(theme_colors(cx_app()).background).p(20).items_start().child(div().w(kWidth).child(std::move(s)))
          .into_any_element();
    }, {440, 200});
  }
  App& cx_app() { return h.app(); }
  Bounds track_box() { return h.bounds("track"); }
  float t_left() { return track_box().left(); }
  // Inside the track for every share, its right edge included.
  Point on_track(float share) { return {track_box().left() + 0.5f + (track_box().size.width - 1) * share, track_box().top() + 9}; }
  // The press gives the track the keyboard focus, but it can also ask for a value, so a test that
  // compares changes clears the list afterwards.
  void focus_track() {
    test::mouse_down(h, on_track(0));  // at the start: no change when already there
    test::mouse_up(h, on_track(0));
  }
  // A move with the left button held.
  void drag_to(Point at) {
    h.app().update([&](App& a) { dispatch_mouse_move(h.window(), a, MouseMoveEvent{at, {}, MouseButton::Left}); });
    h.run_until_idle();
  }
  void redraw() {
    h.app().refresh_windows();
    h.run_until_idle();
  }
};

// A request is rounded to a whole number of steps counted from min and then clamped: 10 with step
// 3 is 3.33 steps, so 9, and 12 is 4 steps, cut to 10. With min 1 and step 1, 1.5 is half a step
// and goes up to 2. Step 0 turns snapping off, so 4.4 stays.
TEST(SettledChange, SnapsFromTheMinimumThenClamps) {
  struct Case {
    double requested, value, min, max, step;
    std::optional<double> result;
  };
  // Halves go towards the higher value: 2.25 is 4.5 steps of 0.5 and gives 2.5, while -2.25 is
  // 15.5 steps above -10 and gives -2. No result means that nothing would change: 5 + 1e-17 is the
  // same double as 5, and with min equal to max the request ends at the value already held.
  const Case cases[] = {
      {10, 0, 0, 10, 3, 9},       {12, 9, 0, 10, 3, 10},    {7, 10, 0, 10, 3, 6},      {0, 3, 0, 10, 3, 0},
      {1.7, 1.2, 0, 100, 0.5, 1.5}, {6.2, 1.2, 0, 100, 0.5, 6}, {2.25, 0, 0, 10, 0.5, 2.5}, {-2.25, 0, -10, 10, 0.5, -2},
      {1.5, 0, 1, 10, 1, 2},      {5, 5, 0, 10, 1, std::nullopt}, {5 + 1e-17, 5, 0, 10, 0, std::nullopt},
      {42, 3, 3, 3, 1, std::nullopt}, {-1, 3, 3, 3, 0, std::nullopt}, {4.4, 0, 0, 10, 0, 4.4}, {-5, 1, 0, 10, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(settled_change(c.requested, c.value, c.min, c.max, c.step), c.result) << c.requested << " from " << c.value;
  }
}

// Each key starts from the value the one before it left. End asks for 10, which snaps to 9. From
// there right asks for 12, clamped to 10, and left asks for 7, which is 2.33 steps and lands on 6,
// not back on 9.
TEST_P(SliderFixture, KeysAskForSnappedClampedValues) {
  min = 0;
  max = 10;
  step = 3;
  value = default_value = 0;
  show();
  focus_track();
  changes.clear();
  struct Step {
    const char* key;
    double expected;
  };
  for (const Step& s : {Step{"end", 9}, Step{"home", 0}, Step{"end", 9}, Step{"right", 10}, Step{"left", 6}, Step{"up", 9}, Step{"down", 6}}) {
    EXPECT_TRUE(test::press(h, s.key)) << s.key;
    EXPECT_EQ(value, s.expected) << s.key;
  }
  EXPECT_FALSE(test::press(h, "a"));

  max = 100;
  step = 0.5;
  // 1.2 lies between two steps. Right asks for 1.7, or 3.4 steps, and gets 1.5; with shift, ten
  // steps ask for 6.2, or 12.4 steps, and get 6.
  value = 1.2;
  redraw();
  test::press(h, "right");
  EXPECT_EQ(value, 1.5);
  value = 1.2;
  redraw();
  test::press(h, "shift-right");
  EXPECT_EQ(value, 6);
}

// The host's value is shown as given and not snapped: 0.25 appears although step is 1. A unit
// follows after one space.
TEST_P(SliderFixture, ValueTexts) {
  struct Case {
    double value;
    std::uint16_t decimals;
    std::optional<std::string> unit;
    const char* shown;
  };
  const Case cases[] = {{100, 0, "%", "100 %"}, {-6.5, 1, "dB", "-6.5 dB"}, {0.25, 2, std::nullopt, "0.25"}};
  for (const Case& c : cases) {
    // Lowered so that -6.5 is in range.
    min = -100;
    value = c.value;
    decimals = c.decimals;
    unit = c.unit;
    show();
    EXPECT_EQ(h.text("value"), c.shown);
  }
}

// With 400 px for 0 to 100, the default 25 lies at 100 px and the value 75 at 300 px. The rail is
// therefore bare at 40 px and 360 px, and filled at 200 px.
TEST_P(SliderFixture, PixelsOfRailFillTickAndThumb) {
  value = 75;
  default_value = 25;
  show();
  const UiPalette& p = h.palette();
  const test::Pixel under = test::opaque(p.background);
  const Bounds t = track_box();
  auto px = [&](float share, float dy) { return h.pixel(static_cast<int>(t.left() + t.size.width * share), static_cast<int>(t.top() + dy)); };
  EXPECT_PIXEL_NEAR(px(0.1f, 8), test::over(p.subtle_fill, under));        // rail outside the fill
  EXPECT_PIXEL_NEAR(px(0.5f, 8), test::over(p.secondary_text, under));     // fill between default and value
  EXPECT_PIXEL_NEAR(px(0.9f, 8), test::over(p.subtle_fill, under));
  EXPECT_PIXEL_NEAR(h.pixel(static_cast<int>(t.left() + 100), static_cast<int>(t.top() + 5)), test::over(p.strong_border, under));  // tick
  EXPECT_PIXEL_NEAR(px(0.75f, 9), test::opaque(p.thumb));                   // thumb centre at the value
  // The 16 px thumb is centred on the value, so its left edge is 8 px before the 300 px mark.
  EXPECT_EQ(h.bounds("slider-gain.thumb"), (Bounds{{t.left() + 300 - 8, t.top() + 1}, {16, 16}}));
  EXPECT_EQ(h.style("slider-gain.thumb")->box.shadows[0], (BoxShadow{p.thumb_ring, {0, 0}, 0, 1}));

  // The gradient ends, 4 px in from the rounded ends of the rail.
  struct Ends {
    SliderTrack track;
    Hsla from, to;
  };
  for (const Ends& e : {Ends{SliderTrack::BlueToAmber, hsla(0.58f, 0.75f, 0.55f, 1), hsla(0.14f, 0.90f, 0.55f, 1)},
                        Ends{SliderTrack::GreenToMagenta, hsla(0.33f, 0.65f, 0.45f, 1), hsla(0.86f, 0.70f, 0.55f, 1)}}) {
    track = e.track;
    show();
    // A gradient track has no fill node: the colours run over the full 400 px and not just up to
    // the value.
    EXPECT_EQ(h.find("slider-gain.fill"), nullptr);
    const Rgba a = e.from.to_rgba();
    const Rgba b = e.to.to_rgba();
    // Blends linearly in RGB, not in HSL, at the centre of the pixel, hence the added 0.5. At
    // near_start, 4 px in, t is 4.5 / 400, about 0.011.
    auto expected = [&](float x) {
      const float t = (x + 0.5f - t_left()) / kWidth;
      return Hsla::from_rgba({a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1});
    };
    const float near_start = t_left() + 4;
    const float near_end = t_left() + kWidth - 5;
    EXPECT_TRUE(test::near(h.pixel(static_cast<int>(near_start), static_cast<int>(t.top() + 8)), test::opaque(expected(near_start)), 2));
    EXPECT_TRUE(test::near(h.pixel(static_cast<int>(near_end), static_cast<int>(t.top() + 8)), test::opaque(expected(near_end)), 2));
  }
}

// The fill spans from the default to the value in either direction: value 10 with default 25
// covers 40 to 100 px, so left 40 and width 60. With the default at either end of the range there
// is no tick and the fill starts at the left, even for default 100.
TEST_P(SliderFixture, FillGrowsFromTheDefaultOrFromTheStart) {
  struct Case {
    double value, default_value;
    float left, width;
    bool tick;
  };
  const Case cases[] = {{75, 25, 100, 200, true}, {10, 25, 40, 60, true}, {75, 0, 0, 300, false}, {75, 100, 0, 300, false}};
  for (const Case& c : cases) {
    value = c.value;
    default_value = c.default_value;
    show();
    const Bounds fill = h.bounds("slider-gain.fill");
    EXPECT_NEAR(fill.left() - track_box().left(), c.left, 0.01) << c.value;
    EXPECT_NEAR(fill.size.width, c.width, 0.01) << c.value;
    EXPECT_EQ(h.find("slider-gain.tick") != nullptr, c.tick) << c.value;
  }
  // An empty range: the thumb at the left end, no fill, every request gives min.
  min = max = value = default_value = 5;
  show();
  EXPECT_EQ(h.bounds("slider-gain.thumb").left(), track_box().left() - 8);
  EXPECT_EQ(h.bounds("slider-gain.fill").size.width, 0);
  // Both requests settle on the 5 already held, so on_change is not called.
  test::mouse_down(h, on_track(0.8f));
  test::mouse_up(h, on_track(0.8f));
  test::press(h, "end");
  EXPECT_TRUE(changes.empty());
}

// A drag begins with a press on the track and from then on follows x alone, clamped to the ends,
// so a point far below the track still counts.
TEST_P(SliderFixture, ADragFollowsThePointerPastTheTrackUntilReleasedAnywhere) {
  show();
  test::mouse_down(h, on_track(0.2f));
  EXPECT_EQ(value, 20);
  drag_to(on_track(0.3f));
  EXPECT_EQ(value, 30);
  drag_to({430, 150});  // right of the track and below it
  EXPECT_EQ(value, 100);
  drag_to({2, 2});
  EXPECT_EQ(value, 0);
  test::mouse_up(h, {2, 2});
  // This move still reports the button as held, but it comes after the release, so it must not
  // revive the drag.
  drag_to(on_track(0.5f));
  EXPECT_EQ(value, 0);
  EXPECT_EQ(changes, (std::vector<double>{20, 30, 100, 0}));
}

TEST_P(SliderFixture, ADoubleClickOnTheTrackResetsAndOnTheValueBoxOpensTheField) {
  value = 80;
  show();
  // The press at 0.8 asks for the 80 already held, so the later change to 50 comes from the double
  // click alone.
  test::mouse_down(h, on_track(0.8f));
  test::mouse_up(h, on_track(0.8f));
  test::mouse_down(h, on_track(0.8f));
  test::mouse_up(h, on_track(0.8f));
  EXPECT_EQ(value, 50);
  changes.clear();
  test::click(h, "value");
  // The first click has already opened the field, so the second goes to the field and must leave
  // it open.
  test::click(h, "slider-gain.value-field");
  EXPECT_NE(h.find("slider-gain.value-field"), nullptr);
  EXPECT_TRUE(changes.empty());
}

TEST_P(SliderFixture, TypingEnterCommitsEscapeKeepsAndInvalidEntriesChangeNothing) {
  value = 80;
  show();
  test::click(h, "value");
  ASSERT_NE(h.find("slider-gain.value-field"), nullptr);
  EXPECT_EQ(h.text("slider-gain.value-field"), "80");
  // The percentage is taken of the slider's value: 50% of 80 is 40.
  test::press(h, "backspace backspace 5 0 % enter");
  EXPECT_EQ(changes, std::vector<double>{40});
  EXPECT_EQ(h.find("slider-gain.value-field"), nullptr);
  EXPECT_EQ(h.text("value"), "40");

  test::click(h, "value");
  test::press(h, "backspace backspace 7 escape");
  EXPECT_EQ(h.find("slider-gain.value-field"), nullptr);
  EXPECT_EQ(value, 40);

  test::click(h, "value");
  // Division by zero gives no number, so Enter closes the field without a request and changes
  // keeps its single 40.
  test::press(h, "/ 0 enter");
  EXPECT_EQ(h.find("slider-gain.value-field"), nullptr);
  EXPECT_EQ(value, 40);
  EXPECT_EQ(changes.size(), 1u);
}

// One press leads to two requests: the track asks for 100 at once, and the field commits its sum
// 12+4 after the frame. The later one wins, so 16 stays.
TEST_P(SliderFixture, AFieldThatLosesTheFocusCommitsAfterTheFrame) {
  value = 80;
  show();
  test::click(h, "value");
  test::press(h, "backspace backspace 1 2 + 4");
  test::mouse_down(h, on_track(1));  // focus moves to the track; the press itself asks for 100
  test::mouse_up(h, on_track(1));
  EXPECT_EQ(h.find("slider-gain.value-field"), nullptr);
  EXPECT_EQ(changes, (std::vector<double>{100, 16}));
  EXPECT_EQ(h.text("value"), "16");
}

// At 50, the default, there is no reset node. At 60 there is one, hidden until the pointer enters
// the slider.
TEST_P(SliderFixture, ResetShowsOnlyWhileThePointerIsOverTheSlider) {
  value = 50;
  show();
  EXPECT_EQ(h.find("reset"), nullptr);
  value = 60;
  redraw();
  ASSERT_NE(h.find("reset"), nullptr);
  EXPECT_TRUE(h.find("reset")->hidden);
  test::mouse_move(h, on_track(0.1f));
  EXPECT_FALSE(h.find("reset")->hidden);
  test::mouse_move(h, test::centre(h, "reset"));
  EXPECT_EQ(h.style("reset")->text.color, h.palette().text);
  test::click(h, "reset");
  EXPECT_EQ(value, 50);
  test::mouse_move(h, {430, 190});
  EXPECT_EQ(h.find("reset"), nullptr);
}

// The slider keeps no value of its own: without on_change the drag, End and the typed entry pass
// without effect, and the text still shows the host's 30.
TEST_P(SliderFixture, WithoutOnChangeNothingChangesYetDragAndFieldOpenAndClose) {
  reports = false;
  value = 30;
  show();
  test::mouse_down(h, on_track(0.7f));
  drag_to(on_track(0.9f));
  test::mouse_up(h, on_track(0.9f));
  test::press(h, "end");
  test::click(h, "value");
  EXPECT_NE(h.find("slider-gain.value-field"), nullptr);
  test::press(h, "9 enter");
  EXPECT_EQ(h.find("slider-gain.value-field"), nullptr);
  EXPECT_EQ(h.text("value"), "30");
  EXPECT_EQ(value, 30);
}

TEST_P(SliderFixture, AnAccessibleSliderWithNamedButtons) {
  value = 100;
  default_value = 0;
  unit = "%";
  show();
  EXPECT_EQ(accessible_elements(h.window()).size(), 2u);  // the reset button shows under the pointer only
  test::mouse_move(h, on_track(0.5f));
  std::vector<AccessibleElement> seen = accessible_elements(h.window());
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].accessibility.role, AccessibleRole::Button);
  EXPECT_EQ(seen[0].accessibility.name, "Reset");
  EXPECT_EQ(seen[1].accessibility.name, "Type a number, or a sum such as 12+4 or 50%.: 100 %");
  const Accessibility& track_info = seen[2].accessibility;
  EXPECT_EQ(track_info.role, AccessibleRole::Slider);
  EXPECT_EQ(track_info.name, "Gain");
  EXPECT_EQ(track_info.value_text, "100 %");
  EXPECT_EQ(track_info.value->current, 100);
  EXPECT_EQ(track_info.value->max, 100);
  step = 5;
  redraw();
  const std::string path = accessible_elements(h.window())[2].path;
  // A value set through accessibility settles like any other request: 43 is 8.6 steps of 5 and
  // becomes 45.
  EXPECT_TRUE(h.app().update([&](App& app) { return dispatch_accessible_value(h.window(), app, path, 43); }));
  h.run_until_idle();
  EXPECT_EQ(value, 45);
}

INSTANTIATE_TEST_SUITE_P(Appearances, SliderFixture, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

}  // namespace
}  // namespace ui::components::slider
