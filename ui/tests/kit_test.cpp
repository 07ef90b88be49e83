/*
 * Drives scrolls, toggles, animations and themes through a harness that draws a view, feeds it
 * input and reports bounds, text and pixels. The closures given to render run again at each redraw
 * and mostly read the test's locals by reference. A test therefore changes a local or some
 * application state, lets the harness draw again, and only then measures. Animation time moves
 * when the test advances it.
 */
#include "ui/kit/animation.h"
#include "ui/kit/scroll.h"
#include "ui/kit/theme.h"
#include "ui/kit/toggles.h"
#include "ui/test/harness.h"
#include "ui/test/input.h"

#include <gtest/gtest.h>

namespace ui::kit {
namespace {

using namespace std::chrono_literals;

TEST(KitScroll, TheWheelMovesByLinesAndClampsToTheContent) {
  test::Harness h;
  h.render([](ViewContext& cx) {
    // flex_shrink_0 holds the content at 1000 px; squeezed to the 300 px of the list, it would
    // leave nothing to scroll.
    return div().child(vertical_scroll("list", cx).h(300).child(div().id("content").h(1000).flex_shrink_0()))
        .into_any_element();
  });
  const Point inside{10, 10};
  const auto content_top = [&] { return h.bounds("content").origin.y; };
  // 120 wheel units make a line and a line is 24 px, so -360 units move the content by 3 * 24 = 72
  // px.
  test::scroll(h, inside, ScrollDelta::from_wheel_units({0, -360}));  // three lines down
  EXPECT_EQ(content_top(), -72);
  // A delta in pixels skips the conversion to lines. The furthest position is 300 - 1000 = -700,
  // where the -5000 is cut.
  test::scroll(h, inside, ScrollDelta{ScrollDelta::Unit::Pixels, {0, -5000}});
  EXPECT_EQ(content_top(), -700);
  // The way back starts from the clamped position, not from the sum of the deltas: -700 + 240 =
  // -460.
  test::scroll(h, inside, ScrollDelta::from_wheel_units({0, 1200}));  // ten lines up
  EXPECT_EQ(content_top(), -460);
  test::scroll(h, inside, ScrollDelta::from_wheel_units({0, 12000}));
  EXPECT_EQ(content_top(), 0);
}

// A view draws its part of a scroll's content in a scope of its own; two views keep a scroll of one
// name each in theirs.
TEST(KitScroll, WhatAScrollHoldsReadsItsOffsetFromInsideAScopeAndEachScopeItsOwnScroll) {
  test::Harness h;
  const auto scrolled_view = [](const char* name, ViewContext& cx) {
    return cx.scope(name, [&](ViewContext& view) {
      // Both views call their scroll "list", so only the scope around it keeps the two offsets
      // apart. The id taken from name is for the harness to find.
      return vertical_scroll("list", view)
          .id(name)
          .h(200)
          .child(view.scope("rows", [&](ViewContext& rows) {
            // The rows sit in a scope below the one that made the scroll, so looking up "list"
            // from here has to reach the enclosing scope.
            return div()
                .id(part_id(name, "offset"))
                .h(1000)
                .flex_shrink_0()
                .child(fmt::format("{}", scroll_offset("list", rows)));
          }));
    });
  };
  h.render([&](ViewContext& cx) {
    return div().flex_col().child(scrolled_view("first", cx)).child(scrolled_view("second", cx)).into_any_element();
  });
  EXPECT_EQ(h.text("second.offset"), "0");
  test::scroll(h, test::centre(h, "second"), ScrollDelta::from_wheel_units({0, -240}));  // two lines down
  // Two lines of 24 px; the offset reads as a positive number although the content moves up.
  EXPECT_EQ(h.text("second.offset"), "48");
  EXPECT_EQ(h.text("first.offset"), "0");
  EXPECT_EQ(h.bounds("first.offset").origin.y, 0) << "the first view did not move";
}

// A column 300 px high whose content reaches past it shows a thumb at its right edge as long as
// the part in view, at the top before scrolling and at the bottom after; one whose content fits
// shows none.
TEST(KitScroll, AThumbShowsHowMuchIsInViewAndWhereOnlyWhenTheContentReachesPast) {
  struct Case {
    float content;
    float offset;
    std::vector<std::pair<float, bool>> thumb_at;  // a height along the edge, and whether the thumb is there
  };
  // 296 px of track, 300 / 1000 of it the thumb: 88.8 px, at the top or at the bottom.
  const std::vector<Case> cases = {
      {1000, 0, {{10, true}, {85, true}, {100, false}, {250, false}}},
      {1000, 5000, {{10, false}, {200, false}, {215, true}, {290, true}}},
      {300, 0, {{10, false}, {150, false}, {290, false}}},
  };
  constexpr float kWidth = 200;
  // The pixel column through the middle of the thumb, counted in from the right edge of the list.
  const int edge = static_cast<int>(kWidth - kScrollThumbInset - kScrollThumbWidth / 2);
  for (const Case& c : cases) {
    // A new harness for each case, so that the scroll starts at the top.
    test::Harness h;
    h.render([&](ViewContext& cx) {
      return div()
          .child(vertical_scroll("list", cx)
                     .w(kWidth)
                     .h(300)
                     .bg(rgb(0xffffff))
                     .child(div().h(c.content).flex_shrink_0())
                     .child(scroll_thumb(cx)))
          .into_any_element();
    });
    // 5000 is more than the 700 px there are to scroll, so that case ends at the bottom.
    test::scroll(h, {10, 10}, ScrollDelta{ScrollDelta::Unit::Pixels, {0, -c.offset}});
    // The plain background, taken 20 px left of the thumb's middle. A pixel counts as thumb when
    // it differs from this, so the test does not depend on the thumb's colour.
    const test::Pixel plain = h.pixel(edge - 20, 150);
    for (const auto& [y, thumb] : c.thumb_at) {
      EXPECT_EQ(h.pixel(edge, static_cast<int>(y)) != plain, thumb) << c.content << " scrolled " << c.offset << " at " << y;
    }
  }
}

TEST(KitToggles, AClickHandsTheNewState) {
  test::Harness h;
  bool on = false;
  std::vector<bool> told;
  h.render([&](ViewContext& cx) {
    // Both controls draw the value of on they are given, so the handler has to store the new state
    // and ask for a redraw before either shows it.
    const auto handler = [&](bool checked, EventContext& context) {
      told.push_back(checked);
      on = checked;
      context.refresh();
    };
    return div()
        .flex_col()
        .child(switch_control("switch", on, handler, cx))
        .child(checkbox("checkbox", on, handler, cx))
        .into_any_element();
  });
  EXPECT_FALSE(h.find("checkbox.check"));
  test::click(h, "switch");
  EXPECT_TRUE(h.find("checkbox.check"));
  test::click(h, "checkbox");
  // The switch was off and handed true; that turned the checkbox on as well, so its click handed
  // false.
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
  EXPECT_FALSE(h.find("checkbox.check"));
}

TEST(KitAnimation, RunsFromTheFirstDrawAndRestartsWithANewId) {
  test::Harness h;
  std::string id = "fade-1";
  Duration duration = 160ms;
  h.render([&](ViewContext& cx) {
    // The id tells one run from the next. t goes from 0 to 1 and the width is 100 * t, so 80 of
    // 160 ms give 50 px.
    return with_animation(
        ElementId(id), div().id("bar").h(10), Animation{duration, linear},
        [](Div d, float t) { return std::move(d).w(100 * t); }, cx);
  });
  EXPECT_EQ(h.bounds("bar").size.width, 0);
  h.advance(80ms);
  EXPECT_EQ(h.bounds("bar").size.width, 50);
  h.advance(80ms);
  EXPECT_EQ(h.bounds("bar").size.width, 100);
  h.advance(80ms);
  EXPECT_EQ(h.bounds("bar").size.width, 100);
  // With the old id the bar would stay at its end value; the new one starts again from 0 at the
  // next draw.
  id = "fade-2";
  h.window().refresh();
  h.run_until_idle();
  EXPECT_EQ(h.bounds("bar").size.width, 0);
  // An animation without length is at its end on the first draw, so t is 1 at once.
  duration = Duration::zero();
  id = "fade-3";
  h.window().refresh();
  h.run_until_idle();
  EXPECT_EQ(h.bounds("bar").size.width, 100);
}

TEST(KitAnimation, ReduceMotionIsOffByDefaultAndRedrawsOnChange) {
  test::Harness h;
  int frames = 0;
  h.render([&](ViewContext&) {
    ++frames;
    return div().into_any_element();
  });
  EXPECT_FALSE(reduce_motion(h.app()));
  const int before = frames;
  set_reduce_motion(h.app(), true);
  h.run_until_idle();
  EXPECT_TRUE(reduce_motion(h.app()));
  EXPECT_EQ(frames, before + 1);
  // Setting the value it already has must not cost a frame.
  set_reduce_motion(h.app(), true);
  h.run_until_idle();
  EXPECT_EQ(frames, before + 1);
}

TEST(KitTheme, CopiesReplaceColoursOrRefuseTheWholeList) {
  ThemeRegistry registry;
  const Theme* light = registry.find("Default Light");
  ASSERT_TRUE(light);
  ASSERT_TRUE(registry.find("Default Dark"));
  // Eight hex digits carry the alpha in the last two, six are opaque. Colours not in the list come
  // from the theme copied.
  auto copy = light->copy_with("Orvandel", {{"overlay", "#0000005c"}, {"primary.background", "#d70a0f"}});
  ASSERT_TRUE(copy) << copy.error().message;
  EXPECT_EQ(copy->name(), "Orvandel");
  EXPECT_EQ(copy->mode(), ThemeMode::Light);
  EXPECT_EQ(copy->color(ThemeColor::Overlay), rgba(0x0000005c));
  EXPECT_EQ(copy->color(ThemeColor::PrimaryBackground), rgb(0xd70a0f));
  EXPECT_EQ(copy->color(ThemeColor::Foreground), light->color(ThemeColor::Foreground));
  // The source theme keeps its own colour; the copy does not write through to it.
  EXPECT_NE(light->color(ThemeColor::PrimaryBackground), rgb(0xd70a0f));

  // The first entry is good, yet the unknown second one makes the whole call fail.
  auto unknown = light->copy_with("x", {{"overlay", "#000000"}, {"overlay.glow", "#ffffff"}});
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error().message, "unknown theme colour overlay.glow");
  auto bad = light->copy_with("x", {{"ring", "#12345"}});
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().message, "bad colour #12345 for ring");
  for (std::string_view key : {"foreground", "muted.foreground", "caret", "button.danger.active.background"}) {
    EXPECT_NE(std::ranges::find(theme_color_keys(), key), theme_color_keys().end()) << key;
  }
}

TEST(KitTheme, ModeSwitchRedrawsAndTellsObservers) {
  test::Harness h;
  std::vector<Hsla> drawn;
  h.render([&](ViewContext& cx) {
    drawn.push_back(theme_color(cx.app(), ThemeColor::Background));
    return div().into_any_element();
  });
  int told = 0;
  Subscription s = observe_theme(h.app(), [&](App&) {
    ++told;
    return true;
  });
  set_theme_mode(h.app(), ThemeMode::Dark);
  h.run_until_idle();
  EXPECT_EQ(theme_mode(h.app()), ThemeMode::Dark);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(drawn.back(), default_dark_theme().color(ThemeColor::Background));
  // The first frame was drawn before the switch, which shows that light is the mode at the start.
  EXPECT_EQ(drawn.front(), default_light_theme().color(ThemeColor::Background));
}

}  // namespace
}  // namespace ui::kit
