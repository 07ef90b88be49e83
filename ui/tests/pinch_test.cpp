/*
 * Follows a pinch in two halves: pinch_from_qt turns a native Qt gesture into a PinchEvent or
 * nothing, and dispatch hands such an event to the listeners of a rendered tree. The dispatch test
 * logs each call, so the order of the listeners is checked too.
 */
#include "ui/input/pointer.h"
#include "ui/qt/pointer_event.h"
#include "ui/test/harness.h"
#include "ui/test/input.h"

#include <QPointingDevice>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ui {
namespace {

TEST(PointerDispatch, APinchReachesEveryBoxUnderThePointerLikeTheWheel) {
  test::Harness h;
  std::vector<std::string> log;
  h.render([&](ViewContext&) {
    return div()
        .id("root")
        .size_full()
        .on_pinch([&](const PinchEvent& e, EventContext&) { log.push_back(fmt::format("root {}", e.delta)); })
        .child(div()
                   .id("row")
                   .w(200)
                   .h(40)
                   .on_pinch([&](const PinchEvent& e, EventContext&) { log.push_back(fmt::format("row {}", e.delta)); }))
        .child(div().id("cover").absolute().top(0).left(0).w(100).h(40).occlude())
        .into_any_element();
  });
  // The occluding cover lies over this point, yet the row beneath still hears the pinch, before
  // its parent. The second point is below the row's height of 40, so only the root logs it.
  test::pinch(h, {50, 20}, 0.25f);
  test::pinch(h, {50, 300}, -0.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"row 0.25", "root 0.25", "root -0.5"}));
}

TEST(QtPinch, AZoomGestureIsAPinchAndOtherGesturesAreNot) {
  const QPointF at(12, 34);
  const QNativeGestureEvent zoom(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, at, at, at, 0.125,
                                 QPointF());
  const std::optional<PinchEvent> pinch = qt::pinch_from_qt(zoom);
  ASSERT_TRUE(pinch);
  EXPECT_EQ(pinch->position, (Point{12, 34}));
  EXPECT_FLOAT_EQ(pinch->delta, 0.125f);

  // The rotation carries a value as well, 15, so the gesture's type has to decide and not the
  // presence of a delta.
  const QNativeGestureEvent rotate(Qt::RotateNativeGesture, QPointingDevice::primaryPointingDevice(), 2, at, at, at,
                                   15, QPointF());
  EXPECT_FALSE(qt::pinch_from_qt(rotate));
}

}  // namespace
}  // namespace ui
