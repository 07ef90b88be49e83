/*
 * Sends synthetic presses, moves and scrolls to rendered trees and checks which listeners hear
 * them, in what order, and where hover and focus end up. Listeners write into locals of the test
 * that they capture by reference, and the expectations read these after the input. Each test
 * renders before it sends anything, as dispatch works on the boxes of the rendered frame. Time
 * between presses passes through h.advance().
 */
#include "ui/input/pointer.h"

#include "ui/input/dispatch.h"
#include "ui/test/harness.h"
#include "ui/test/input.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

using namespace std::chrono_literals;

TEST(PointerDispatch, CaptureFromTheRootThenBubbleAndStopsWhereAsked) {
  const std::vector<std::string> full = {"capture root", "capture row", "bubble row", "bubble root"};
  // Each round stops at one later entry. With stop at 1 the log ends after "capture row", so
  // stopping in the capture phase also keeps the bubble listeners from running.
  for (std::size_t stop = 0; stop < full.size(); ++stop) {
    test::Harness h;
    std::vector<std::string> log;
    const auto note = [&](std::string entry, EventContext& c) {
      // Compared before the move below empties the string. The listener that stops the event is
      // itself still logged, which is the + 1 in the expected range.
      if (entry == full[stop]) c.stop_propagation();
      log.push_back(std::move(entry));
    };
    h.render([&](ViewContext&) {
      return div()
          .id("root")
          .size_full()
          .capture_mouse_down([&](const MouseDownEvent&, EventContext& c) { note("capture root", c); })
          .on_mouse_down([&](const MouseDownEvent&, EventContext& c) { note("bubble root", c); })
          .child(div()
                     .id("row")
                     .size(40)
                     .capture_mouse_down([&](const MouseDownEvent&, EventContext& c) { note("capture row", c); })
                     .on_mouse_down([&](const MouseDownEvent&, EventContext& c) { note("bubble row", c); }))
          .into_any_element();
    });
    test::mouse_down(h, {10, 10});
    EXPECT_EQ(log, std::vector<std::string>(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(stop) + 1));
  }
}

TEST(PointerDispatch, AnOccludedRowGetsNoClickOrHoverButTheWheel) {
  test::Harness h;
  int clicks = 0, wheels = 0, overlay_clicks = 0;
  h.render([&](ViewContext&) {
    return div()
        .id("root")
        .size_full()
        .child(div()
                   .id("row")
                   .w(200)
                   .h(40)
                   .on_click([&](const ClickEvent&, EventContext&) { ++clicks; })
                   .on_scroll_wheel([&](const ScrollWheelEvent&, EventContext&) { ++wheels; }))
        .child(div()
                   .id("overlay")
                   .absolute()
                   .top(0)
                   .left(0)
                   .w(100)
                   .h(40)
                   .occlude()
                   .on_click([&](const ClickEvent&, EventContext&) { ++overlay_clicks; }))
        .into_any_element();
  });
  // The overlay covers x from 0 to 100 of a row 200 wide, so x = 50 lies over both and x = 150
  // over the row alone.
  test::mouse_move(h, {50, 20});
  EXPECT_FALSE(is_hovered(h.window(), "root/row"));
  EXPECT_TRUE(is_hovered(h.window(), "root/overlay"));
  // Occlusion hides what lies beneath the overlay, not its ancestors: the root stays hovered.
  EXPECT_TRUE(is_hovered(h.window(), "root"));
  test::mouse_down(h, {50, 20});
  test::mouse_up(h, {50, 20});
  // Unlike the click before it, the wheel passes the overlay and reaches the row.
  test::scroll(h, {50, 20}, ScrollDelta::from_wheel_units({0, -120}));
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(overlay_clicks, 1);
  EXPECT_EQ(wheels, 1);
  // Beside the overlay the row is reachable.
  test::mouse_move(h, {150, 20});
  EXPECT_TRUE(is_hovered(h.window(), "root/row"));
  test::click(h, "row");
  EXPECT_EQ(clicks, 1);
}

TEST(PointerDispatch, ADragLeavingTheWindowGoesOn) {
  test::Harness h;
  std::vector<Point> moves;
  int ups = 0;
  h.render([&](ViewContext&) {
    return div()
        .child(div()
                   .id("handle")
                   .size(20)
                   .on_mouse_move([&](const MouseMoveEvent& e, EventContext&) { moves.push_back(e.position); })
                   .on_mouse_up([&](const MouseUpEvent&, EventContext&) { ++ups; }))
        .into_any_element();
  }, {200, 200});
  test::mouse_move(h, {100, 100});  // not over the handle, nothing pressed
  EXPECT_TRUE(moves.empty());
  // The press over the handle starts the grab, with no press listener needed. From here moves and
  // the release go to the handle wherever the pointer is, even at (-50, 300), outside the 200 by
  // 200 window.
  test::mouse_down(h, {10, 10});
  test::mouse_move(h, {150, 150});
  test::mouse_move(h, {-50, 300});
  test::mouse_up(h, {-50, 300});
  EXPECT_EQ(moves, (std::vector<Point>{{150, 150}, {-50, 300}}));
  EXPECT_EQ(ups, 1);
  test::mouse_move(h, {150, 150});  // the grab ended with the release
  EXPECT_EQ(moves.size(), 2u);
}

TEST(PointerDispatch, APressFocusesUnlessPrevented) {
  test::Harness h;
  // Filled in while rendering, so they hold a value only after h.render().
  std::optional<FocusHandle> input, button, disabled;
  h.render([&](ViewContext& cx) {
    input = cx.use_focus_handle("input");
    button = cx.use_focus_handle("button");
    disabled = cx.use_focus_handle("disabled");
    return div()
        .flex_col()
        .child(div().id("input").h(20).w(100).track_focus(*input))
        // A button keeps focus where it is; a disabled one does not stop the press.
        .child(div().id("button").h(20).w(100).track_focus(*button).on_mouse_down(
            [](const MouseDownEvent&, EventContext& c) { c.prevent_default(); }))
        .child(div().id("disabled").h(20).w(100).track_focus(*disabled).child(div().id("label").size(5)))
        .into_any_element();
  });
  test::click(h, "input");
  EXPECT_TRUE(is_focused(h.window(), *input));
  test::click(h, "button");
  // The button tracks focus too, but its listener prevented the default, so the input keeps what
  // it had.
  EXPECT_TRUE(is_focused(h.window(), *input));
  // Focus that came from a click is not marked as visible.
  EXPECT_FALSE(focus_visible(h.window()));
  // The label has no focus handle of its own, so the press focuses the nearest ancestor that has
  // one.
  test::mouse_down(h, test::centre(h, "label"));
  EXPECT_TRUE(is_focused(h.window(), *disabled));
}

// A press listener that moves the focus (a double click on a row that opens a sheet and
// focuses its field) keeps it: the press does not focus the row's focusable ancestor after it.
TEST(PointerDispatch, APressListenerThatMovedTheFocusKeepsIt) {
  enum class Moves { ToTheField, Away, Nowhere };
  struct Case {
    std::string name;
    Moves moves;
    std::string focused;  // "field", "list" or "" for nothing
  };
  for (const Case& c : {Case{"a double click focuses the field", Moves::ToTheField, "field"},
                        Case{"a double click takes the focus away", Moves::Away, ""},
                        Case{"a double click leaves the focus", Moves::Nowhere, "list"}}) {
    test::Harness h;
    std::optional<FocusHandle> list, field;
    h.render([&](ViewContext& cx) {
      list = cx.use_focus_handle("list");
      field = cx.use_focus_handle("field");
      // A copy for the listener to keep, as it runs long after this render call has returned.
      const FocusHandle target = *field;
      return div()
          .flex_col()
          .child(div().id("field").h(20).w(100).track_focus(*field))
          .child(div().id("list").h(40).w(100).track_focus(*list).child(
              div().id("row").h(20).w(100).on_mouse_down([&c, target](const MouseDownEvent& down, EventContext& e) {
                // The first click has a count of 1 and leaves here, so the list gets the focus by
                // default. The second follows with no time between and counts 2.
                if (down.click_count < 2) return;
                if (c.moves == Moves::ToTheField) focus(e.window(), target);
                // The hard case: afterwards nothing is focused, which must still count as a move
                // by the listener, or the default would give the focus back to the list.
                if (c.moves == Moves::Away) blur(e.window());
              })))
          .into_any_element();
    });
    test::click(h, "row");
    ASSERT_TRUE(is_focused(h.window(), *list)) << c.name << ": a single press focuses the list";
    test::click(h, "row");
    EXPECT_EQ(is_focused(h.window(), *field), c.focused == "field") << c.name;
    EXPECT_EQ(is_focused(h.window(), *list), c.focused == "list") << c.name;
    // Tells an empty focus from one that went to some third element, which the two checks above
    // would not notice.
    EXPECT_EQ(h.window().input().focused.has_value(), !c.focused.empty()) << c.name;
  }
}

TEST(PointerDispatch, ClickCountsGrowWhenQuickAndClose) {
  test::Harness h;
  std::vector<int> counts;
  h.render([&](ViewContext&) {
    return div()
        .id("target")
        .size(100)
        .on_mouse_down([&](const MouseDownEvent& e, EventContext&) { counts.push_back(e.click_count); })
        .into_any_element();
  });
  const auto press_at = [&](Point p) {
    test::mouse_down(h, p);
    test::mouse_up(h, p);
  };
  // The first three presses are 100 ms and at most one unit per axis apart, so they count 1, 2, 3.
  // The fourth is in the same place but 600 ms later and starts again at 1. The fifth is quick but
  // 19 units off on both axes, so it is a 1 as well.
  press_at({10, 10});
  h.advance(100ms);
  press_at({11, 10});
  h.advance(100ms);
  press_at({11, 11});
  h.advance(600ms);  // too slow
  press_at({11, 11});
  h.advance(100ms);
  press_at({30, 30});  // moved
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 1, 1}));
}

TEST(PointerDispatch, HitTestingIsTopmostFirstAndClipped) {
  test::Harness h;
  h.render([&](ViewContext&) {
    return div()
        .id("root")
        .size_full()
        .child(div().id("clip").w(50).h(50).overflow_hidden().child(div().id("wide").w(200).h(20)))
        .child(div().id("later").absolute().top(0).left(0).size(10))
        .into_any_element();
  });
  const auto ids = [&](Point p) {
    std::vector<std::string> out;
    // The hits are indices into the nodes of the current frame, so they are looked up at once,
    // with no render in between.
    for (int i : hit_test(h.window(), p)) out.push_back(h.window().frame()->nodes()[i].id);
    return out;
  };
  const std::string window_layers;  // the window's own root around the view, without an id
  // The later sibling comes first as it lies on top, and a child comes before its parent.
  EXPECT_EQ(ids({5, 5}), (std::vector<std::string>{"later", "wide", "clip", "root", window_layers}));
  // The point is within the 200 by 20 set for "wide", but "clip" cuts its content off at 50, so
  // neither is hit.
  EXPECT_EQ(ids({100, 10}), (std::vector<std::string>{"root", window_layers}));
}

}  // namespace
}  // namespace ui
