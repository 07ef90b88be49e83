/*
 * Checks SegmentedControl as drawn in a harness window, in the light and the dark appearance: its
 * sizes, mouse and key selection, accessible names and colours. Tests hand show() a function that
 * builds the control, and it runs again at each draw. Changes are only recorded in asked; the
 * selection stays where the test put it until the test changes it and redraws.
 */
#include "widgets/segmented.h"

#include "ui/input/accessibility.h"
#include "ui/kit/root.h"
#include "ui/test/input.h"
#include "widgets/tests/nodes.h"
#include "widgets/tests/pixels.h"
#include "widgets/testing/widget_harness.h"

#include <gtest/gtest.h>

#include <functional>

namespace ui::components::segmented {
namespace {

// A known opaque ground, against which the expected colours of the translucent track and segments
// can be computed.
const Hsla kSurface = rgb(0x7f7f7f);

// The three fields of a Segment are its text, its tip and its icon; these helpers leave the tip
// empty.
Segment text(const char* t) { return {t, {}, {}}; }
Segment icon() { return {{}, {}, IconId("mic")}; }
Segment icon_text(const char* t) { return {t, {}, IconId("mic")}; }

struct SegmentedFixture : ::testing::TestWithParam<bool> {
  test::WidgetHarness h{GetParam()};
  std::vector<std::size_t> asked;
  // Width of the box around the control. The box aligns its content to the start, so the control
  // takes its own width unless it is told to fill.
  float room = 400;

  // Keeps make for later draws. Whatever it captures by reference must still be alive at the next
  // draw, and a changed local shows up only after one.
  void show(std::function<SegmentedControl()> make) {
    h.render([this, make](ViewContext&) {
      return kit::root().bg(kSurface).p(20).items_start().child(div().id("room").w(room).flex_row().items_start().child(make()))
          .into_any_element();
    }, {500, 200});
  }
  SegmentedControl control(std::vector<Segment> segments, std::size_t selected = 0) {
    SegmentedControl c("mode");
    c.segments = std::move(segments);
    c.selected = selected;
    c.on_change = [this](std::size_t i, ViewContext&) { asked.push_back(i); };
    return c;
  }
  float width(const char* id) { return h.bounds(id).size.width; }
};

TEST_P(SegmentedFixture, MinimumWidths) {
  struct Case {
    std::vector<Segment> segments;
    bool compact, wrap;
    float least;
  };
  // A text segment needs at least 48, or 42 when compact, an icon 40, and an icon with text 70.
  // The control adds 2 between neighbours and 4 overall, so two texts need 48 + 48 + 2 + 4 = 102.
  // When wrapping, segments can stand on separate lines, so only the widest counts: 70 + 4 = 74.
  // With no segments the 4 remains.
  const Case cases[] = {
      {{text("A"), text("B")}, false, false, 48 + 48 + 2 + 4},
      {{text("A"), text("B")}, true, false, 42 + 42 + 2 + 4},
      {{icon()}, false, false, 40 + 4},
      {{icon_text("A")}, false, false, 70 + 4},
      {{text("A"), icon_text("B")}, false, true, 74},
      {{}, false, false, 4},
  };
  room = 10;  // squeezed to the least it accepts
  for (const Case& c : cases) {
    SCOPED_TRACE(c.least);
    show([&] {
      SegmentedControl s = control(c.segments);
      s.compact = c.compact;
      s.wrap = c.wrap;
      return s;
    });
    EXPECT_EQ(width("mode"), c.least);
  }
  // The same minimums asked for directly; the second argument is compact.
  EXPECT_EQ(segment_min_width(icon(), false), 40);
  EXPECT_EQ(segment_min_width(icon_text("A"), false), 70);
  EXPECT_EQ(segment_min_width(text("A"), true), 42);
}

TEST_P(SegmentedFixture, HeightsAndFullWidthShares) {
  room = 300;
  show([&] {
    SegmentedControl s = control({text("One"), text("Two"), text("Three hundred")});
    s.full_width = true;
    return s;
  });
  EXPECT_EQ(width("mode"), 300);
  EXPECT_EQ(h.bounds("0").size.height, 28);
  EXPECT_NEAR(width("0"), width("2"), 0.01);
  // The 4 overall and two gaps of 2 leave 292 of the 300, so each of the three gets about 97.33,
  // however long its text is.
  EXPECT_NEAR(width("0"), (300 - 4 - 4) / 3.0f, 0.01);
  show([&] {
    SegmentedControl s = control({text("One")});
    s.compact = true;
    return s;
  });
  EXPECT_EQ(h.bounds("0").size.height, 24);
  EXPECT_EQ(h.style("0")->text.size, 12);
  EXPECT_EQ(h.style("0")->text.weight, 500);
}

TEST_P(SegmentedFixture, SelectionChangesOnThePressAndNotForTheSelectedOne) {
  show([&] { return control({text("Wave"), text("Mix")}, 0); });
  // Pressing the segment that is already selected still moves the focus to the control but asks
  // for nothing.
  test::mouse_down(h, test::centre(h, "0"));
  EXPECT_EQ(test::focused_id(h), "mode");
  EXPECT_TRUE(asked.empty());
  test::mouse_up(h, test::centre(h, "0"));
  test::mouse_down(h, test::centre(h, "1"));
  EXPECT_EQ(asked, std::vector<std::size_t>{1});  // before the release
  test::mouse_up(h, test::centre(h, "1"));
  // The selection is still 0 here, so a control that also acted on the release would have asked
  // for 1 a second time.
  EXPECT_EQ(asked, std::vector<std::size_t>{1});
}

TEST_P(SegmentedFixture, KeysOnlyWithoutModifiers) {
  std::size_t selected = 0;
  show([&] { return control({text("A"), text("B"), text("C")}, selected); });
  // A press on the selected segment gives the control the focus without recording a change, so
  // asked is still empty for the keys.
  test::mouse_down(h, test::centre(h, "0"));
  test::mouse_up(h, test::centre(h, "0"));
  EXPECT_FALSE(test::press(h, "left"));
  // Right and end would both move from 0, so these two are refused because of the modifier alone.
  EXPECT_FALSE(test::press(h, "shift-right"));
  EXPECT_FALSE(test::press(h, "cmd-end"));
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(test::press(h, "right"));
  EXPECT_TRUE(test::press(h, "end"));
  // Both keys start from 0, since the first request did not change the selection.
  EXPECT_EQ(asked, (std::vector<std::size_t>{1, 2}));
  selected = 2;
  asked.clear();
  // The builder reads selected by reference, so the new value reaches the control only with a
  // fresh draw.
  h.app().refresh_windows();
  h.run_until_idle();
  EXPECT_FALSE(test::press(h, "right"));
  EXPECT_TRUE(test::press(h, "home"));
  EXPECT_EQ(asked, std::vector<std::size_t>{0});
}

TEST_P(SegmentedFixture, ARadioGroupOfButtonsNamedByTextElseTipTitle) {
  show([&] {
    // One segment has a text, one only a tip title, and the last has neither and ends up with an
    // empty name.
    return control({text("Wave"), {{}, tooltip::Tip{"Spectrum", {}, {}, {}}, IconId("activity")}, {}}, 1);
  });
  std::vector<std::tuple<AccessibleRole, std::string, bool>> seen;
  for (const AccessibleElement& e : accessible_elements(h.window())) {
    // An absent checked state is read as false, so the group can be compared in the same form as
    // its buttons.
    seen.emplace_back(*e.accessibility.role, e.accessibility.name, e.accessibility.checked.value_or(false));
  }
  const std::vector<std::tuple<AccessibleRole, std::string, bool>> expected{
      {AccessibleRole::RadioGroup, "", false},
      {AccessibleRole::RadioButton, "Wave", false},
      {AccessibleRole::RadioButton, "Spectrum", true},
      {AccessibleRole::RadioButton, "", false}};
  EXPECT_EQ(seen, expected);
}

// Two controls in one window keep their labels apart: each label is named from its control.
TEST_P(SegmentedFixture, EachLabelIsNamedFromItsControl) {
  h.render([this](ViewContext&) {
    SegmentedControl view("view");
    view.segments = {text("Wave"), text("Mix")};
    return kit::root().flex_row().child(control({text("Simple"), text("Advanced")})).child(std::move(view))
        .into_any_element();
  }, {500, 200});
  // Both controls number their labels from 0, so the prefix with the control's id is all that
  // tells them apart.
  EXPECT_EQ(h.text("mode.segment-label-0"), "Simple");
  EXPECT_EQ(h.text("mode.segment-label-1"), "Advanced");
  EXPECT_EQ(h.text("view.segment-label-0"), "Wave");
  EXPECT_EQ(h.text("view.segment-label-1"), "Mix");
}

TEST_P(SegmentedFixture, TheSelectedSegmentIsRaisedWithShadowsOnlyWhenLight) {
  show([&] { return control({text("Wave"), text("Mix")}, 0); });
  const UiPalette& p = h.palette();
  // The track is the first layer on the surface, and the selected fill goes over the track, not
  // over the surface. With the fills expected in palette_test.cpp, the dark track is 127 * (1 -
  // 71/255), about 92, and the segment on it about 113.
  const test::Pixel track = test::over(p.subtle_fill, test::opaque(kSurface));
  const Bounds chosen = h.bounds("0");
  const Bounds other = h.bounds("1");
  EXPECT_PIXEL_NEAR(h.pixel_at("0", 6, 4), test::over(p.selected_segment, track));
  EXPECT_PIXEL_NEAR(h.pixel_at("1", 6, 4), track);
  EXPECT_EQ(h.style("0")->text.color, p.text);
  EXPECT_EQ(h.style("1")->text.color, p.secondary_text);
  // Just below the raised segment its shadow darkens the track, in the light palette only.
  const test::Pixel under_chosen = h.pixel(static_cast<int>(chosen.origin.x + chosen.size.width / 2), static_cast<int>(chosen.bottom()));
  const test::Pixel under_other = h.pixel(static_cast<int>(other.origin.x + other.size.width / 2), static_cast<int>(other.bottom()));
  if (GetParam()) {
    EXPECT_PIXEL_NEAR(under_chosen, under_other);
  } else {
    // The difference must be at least 3, more than the ±1 that EXPECT_PIXEL_NEAR puts down to
    // rounding.
    EXPECT_LT(under_chosen.r + 2, under_other.r);
  }
  // Hovering comes last so that it cannot affect the pixels sampled above.
  test::mouse_move(h, test::centre(h, "1"));
  EXPECT_EQ(h.style("1")->text.color, p.text);
}

INSTANTIATE_TEST_SUITE_P(Appearances, SegmentedFixture, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

}  // namespace
}  // namespace ui::components::segmented
