/*
 * Checks the registry that records where anchored elements were drawn, keyed by element id and
 * window, and when it tells its observers. The harness draws its targets from a map at every
 * frame, so a test moves or removes an element by editing the map and then drawing again. Lookups
 * read the recorded bounds back, and a counter in an observer shows whether a frame counted as a
 * change.
 */
#include "widgets/components/tour/tour_anchors.h"

#include <gtest/gtest.h>

#include "ui/window.h"
#include "widgets/tests/tour_harness.h"

namespace ui::components::tour {
namespace {

using testing::steps_on;
using testing::TourHarness;

TEST(TourAnchors, RecordWhereEachElementWasDrawnPerWindow) {
  TourHarness h;
  // Asked before any window has drawn an anchor, the lookup gives no value instead of failing.
  EXPECT_EQ(TourAnchors::bounds_of("export", 1, h.app()), std::nullopt);  // no registry yet
  h.targets["export"] = {{40, 30}, {120, 28}};
  h.open();
  const WindowId first = h.window().id();
  EXPECT_EQ(TourAnchors::bounds_of("export", first, h.app()), (Bounds{{40, 30}, {120, 28}}));
  EXPECT_EQ(TourAnchors::bounds_of("expor", first, h.app()), std::nullopt);  // whole ids only
  EXPECT_EQ(TourAnchors::bounds_of("export", first + 1, h.app()), std::nullopt);

  // The same id drawn in a second window is a second entry.
  WindowOptions options;
  options.size = {300, 200};
  auto second = h.app().open_window(options, [](ViewContext&) {
    return div().relative_position().size_full().child(
        div().absolute().left(5).top(6).w(7).h(8).child(tour_anchor_canvas("export"))).into_any_element();
  });
  // The checks below read second->id, so the test has to stop here if the window did not open.
  ASSERT_TRUE(second);
  h.run_until_idle();
  EXPECT_EQ(TourAnchors::bounds_of("export", second->id, h.app()), (Bounds{{5, 6}, {7, 8}}));
  EXPECT_EQ(TourAnchors::bounds_of("export", first, h.app()), (Bounds{{40, 30}, {120, 28}}));

  // A later frame overwrites the entry.
  h.targets["export"] = {{50, 30}, {120, 28}};
  // Editing the map draws nothing by itself; the new position is recorded when the view runs
  // again.
  h.app().refresh_windows();
  h.run_until_idle();
  EXPECT_EQ(TourAnchors::bounds_of("export", first, h.app()), (Bounds{{50, 30}, {120, 28}}));
}

// A window that draws again whenever the registry's observers hear of a change, as the owner of
// a tour does: it must settle, and still hear of real changes.
struct ObservingWindow : ::testing::TestWithParam<bool> {
  TourHarness h;
  int notices = 0;
  // Declared after the harness and so destroyed before it, which ends the observation while the
  // app it belongs to still exists.
  Subscription observing;

  void SetUp() override {
    h.targets["export"] = {{40, 30}, {120, 28}};
    h.targets["loop-button"] = {{400, 300}, {28, 28}};
    h.open();
    observing = h.app().observe_global<TourAnchors>([this](App&) {
      ++notices;
      // Each notice asks for another frame, so a registry that announced unchanged frames would
      // keep the window drawing and it would never become idle.
      h.window().refresh();
      return true;
    });
    if (GetParam()) h.start(steps_on({"export", "loop-button"}));
  }
  ui::test::Idle redraw() {
    // Cleared first, so that the count covers just this redraw and the frames that follow from it.
    notices = 0;
    h.app().refresh_windows();
    return h.run_until_idle();
  }
};

TEST_P(ObservingWindow, SettlesAndHearsOnlyOfChanges) {
  for (int i = 0; i < 3; ++i) {
    const ui::test::Idle idle = redraw();
    EXPECT_TRUE(idle) << idle.message;
    EXPECT_EQ(notices, 0);
  }
  h.targets["export"] = {{60, 30}, {120, 28}};
  EXPECT_TRUE(redraw());
  EXPECT_GE(notices, 1) << "a moved element";
  // Moving the target must not advance or end a running tour: it stays on step 0. Without a tour
  // there is no current step.
  EXPECT_EQ(h.current(), GetParam() ? std::optional<std::size_t>(0) : std::nullopt);
  EXPECT_TRUE(redraw());
  EXPECT_EQ(notices, 0);
}

TEST(TourAnchors, AnElementNoLongerDrawnGoesAndIsHeardOfWhileATourRuns) {
  TourHarness h;
  h.targets["export"] = {{40, 30}, {120, 28}};
  h.targets["loop-button"] = {{400, 300}, {28, 28}};
  h.open();
  int notices = 0;
  const Subscription observing = h.app().observe_global<TourAnchors>([&](App&) {
    ++notices;
    return true;
  });
  // The only step is on "export", so the element removed next is one the tour does not point at,
  // and its going must still be heard.
  h.start(steps_on({"export"}));
  h.targets.erase("loop-button");
  // Frames are drawn one at a time here, so the entry has to be gone after exactly two, without
  // relying on the run until idle below.
  h.one_frame();
  h.one_frame();
  EXPECT_EQ(TourAnchors::bounds_of("loop-button", h.window().id(), h.app()), std::nullopt);
  EXPECT_EQ(notices, 1);
  EXPECT_TRUE(h.run_until_idle());
  // Still one: the removal is announced once and not again in later frames.
  EXPECT_EQ(notices, 1);
}

INSTANTIATE_TEST_SUITE_P(Tour, ObservingWindow, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Running" : "Idle"; });

}  // namespace
}  // namespace ui::components::tour
