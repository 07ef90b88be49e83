/*
 * These tests drive a drag through mouse listeners that paint puts on the window. A press on the
 * track sets `dragging` and asks for a new frame, and painting that frame registers the window
 * listeners. They write to the same log as the track's own handlers, so the log shows who heard an
 * event and in what order. The release clears the flag and asks for another frame, which leaves
 * the listeners out.
 */
#include "ui/input/window_listeners.h"

#include "ui/input/pointer.h"
#include "ui/test/harness.h"
#include "ui/test/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui {
namespace {

// A track whose paint carries a drag on the whole window while `dragging` is set, as a slider's
// does: the press starts it, window-wide moves follow it and the release ends it.
struct DragFixture {
  test::Harness h;
  bool dragging = false;
  std::vector<std::string> log;
  bool stop_in_window_listener = false;

  DragFixture() {
    // The render callback and the handlers capture `this`, so the fixture must stay at one address
    // once it is constructed.
    h.render(
        [this](ViewContext&) {
          return div()
              .id("root")
              .size_full()
              .child(div()
                         .id("track")
                         .w(100)
                         .h(20)
                         .on_mouse_down([this](const MouseDownEvent&, EventContext& c) {
                           dragging = true;
                           // Setting the flag registers nothing by itself. The paint callback has
                           // to run again to read it.
                           c.window().refresh();
                         })
                         .on_mouse_move([this](const MouseMoveEvent&, EventContext&) { log.push_back("track move"); })
                         .on_mouse_up([this](const MouseUpEvent&, EventContext&) { log.push_back("track up"); })
                         .child(canvas([](Bounds, ViewContext&) {},
                                       [this](Bounds, Painter&, ViewContext& cx) {
                                         // A frame painted while no drag is on registers nothing,
                                         // and that is how the listeners go away after the
                                         // release.
                                         if (!dragging) return;
                                         on_window_mouse_move(cx.window(), [this](const MouseMoveEvent& e, EventContext& c) {
                                           // Being called in the capture phase puts the window's
                                           // entry ahead of the track's in the log.
                                           EXPECT_EQ(c.phase(), DispatchPhase::Capture);
                                           log.push_back(fmt::format("window move {}", e.position.x));
                                           if (stop_in_window_listener) c.stop_propagation();
                                         });
                                         on_window_mouse_up(cx.window(), [this](const MouseUpEvent&, EventContext& c) {
                                           log.push_back("window up");
                                           dragging = false;
                                           c.window().refresh();
                                         });
                                       })
                                    .size_full()))
              .into_any_element();
        },
        {300, 200});
  }
};

TEST(WindowListeners, PaintRegistersThemForTheNextFrameAndTheySeeEventsFirst) {
  DragFixture f;
  test::mouse_move(f.h, {10, 10});
  // No press has happened yet, so the last paint registered no window listener and the track alone
  // hears the move.
  EXPECT_EQ(f.log, std::vector<std::string>{"track move"});

  f.log.clear();
  test::mouse_down(f.h, {10, 10});
  test::mouse_move(f.h, {50, 10});
  EXPECT_EQ(f.log, (std::vector<std::string>{"window move 50", "track move"}));
}

TEST(WindowListeners, ADragGoesOnOutsideTheElementAndTheWindowUntilTheRelease) {
  DragFixture f;
  test::mouse_down(f.h, {10, 10});
  // Below the track, then beyond the window's right edge.
  test::mouse_move(f.h, {50, 150});
  // The window is 300 px wide, so x = 900 lies outside it.
  test::mouse_move(f.h, {900, 150});
  test::mouse_up(f.h, {900, 150});
  // The track is 20 px high and these events are at y = 150. The log shows that the pressed track
  // goes on hearing moves and the release there, after the window listeners.
  EXPECT_EQ(f.log, (std::vector<std::string>{"window move 50", "track move", "window move 900", "track move",
                                             "window up", "track up"}));
  EXPECT_FALSE(f.dragging);

  // The frame after the release paints no listeners.
  f.log.clear();
  // This point is below the track too, but with the button up neither the track nor the window
  // hears the move.
  test::mouse_move(f.h, {60, 150});
  EXPECT_TRUE(f.log.empty());
}

TEST(WindowListeners, AListenerThatStopsKeepsTheMoveFromTheElements) {
  DragFixture f;
  f.stop_in_window_listener = true;
  test::mouse_down(f.h, {10, 10});
  test::mouse_move(f.h, {20, 10});
  // Without the stop, a "track move" would follow, as in the first test.
  EXPECT_EQ(f.log, std::vector<std::string>{"window move 20"});
}

TEST(WindowListeners, RepaintingTheSameFrameDoesNotDoubleThem) {
  DragFixture f;
  test::mouse_down(f.h, {10, 10});
  f.h.window().platform_window()->present();
  f.log.clear();
  test::mouse_move(f.h, {30, 10});
  // If the second paint added its listeners to those of the first, "window move 30" would stand
  // here twice.
  EXPECT_EQ(f.log, (std::vector<std::string>{"window move 30", "track move"}));
}

}  // namespace
}  // namespace ui
