/*
 * Exercises the tour's life from start to ending: steps by button and key, outcomes, focus, and
 * steps whose target is not drawn. Tests act through the harness, which holds the tour entity, the
 * map of drawn targets and the list of reported outcomes. Some tests call the tour directly or
 * draw single frames, because the count of missed frames and the moment the entity goes away
 * matter there. An ending reports one outcome, and a tour that was replaced or dropped reports
 * none.
 */
#include "widgets/components/tour/tour.h"

#include <gtest/gtest.h>

#include "base/testing/captured_log.h"
#include "ui/input/dispatch.h"
#include "ui/test/input.h"
#include "widgets/tests/nodes.h"
#include "widgets/tests/tour_harness.h"

namespace ui::components::tour {
namespace {

using testing::steps_on;
using testing::TourHarness;
using ui::test::click;
using ui::test::focused_id;
using ui::test::press;

struct TourFixture : ::testing::Test {
  TourHarness h;
  void SetUp() override {
    h.targets["export"] = {{40, 30}, {120, 28}};
    h.targets["loop-button"] = {{400, 300}, {28, 28}};
    h.targets["wave"] = {{100, 400}, {600, 120}};
    h.open();
  }
  // Has to run before a tour starts, so that the click gives the focus to the field and the test
  // has a place to see it return to.
  std::string focused_field() {
    click(h, "field");
    return focused_id(h);
  }
};

TEST_F(TourFixture, AOneStepTourCountsOneOfOneAndEndsWithDone) {
  h.start(steps_on({"export"}));
  EXPECT_EQ(h.text("tour-counter"), "Step 1 of 1");
  EXPECT_EQ(h.text("tour-title"), "Title of export");
  EXPECT_EQ(h.text("tour-body"), "The body.");
  EXPECT_EQ(h.find("tour-back"), nullptr);
  EXPECT_EQ(h.text("tour-next"), "Done");
  click(h, "tour-next");
  EXPECT_EQ(h.current(), std::nullopt);
  EXPECT_EQ(h.outcomes, std::vector{TourOutcome::Done});
  EXPECT_EQ(h.find("tour"), nullptr);
}

TEST_F(TourFixture, TheButtonsWalkTheSteps) {
  h.start(steps_on({"export", "loop-button", "wave"}));
  click(h, "tour-next");
  EXPECT_EQ(h.text("tour-counter"), "Step 2 of 3");
  EXPECT_EQ(h.text("tour-next"), "Next");
  ASSERT_NE(h.find("tour-back"), nullptr);
  click(h, "tour-back");
  EXPECT_EQ(h.current(), 0u);
  EXPECT_EQ(h.find("tour-back"), nullptr);
  click(h, "tour-next");
  click(h, "tour-next");
  EXPECT_EQ(h.text("tour-next"), "Done");
  click(h, "tour-skip");
  EXPECT_EQ(h.current(), std::nullopt);
  EXPECT_EQ(h.outcomes, std::vector{TourOutcome::Skipped});
}

TEST_F(TourFixture, KeysMoveTheTourAndOthersPassOn) {
  struct Step {
    const char* keys;
    bool taken;
    std::optional<std::size_t> current;
  };
  // Left on the first step is taken but changes nothing, and a modifier does not stop an arrow
  // from working. The first run goes 0, 1, 0, 1, stays at 1 for "a", then 2, and the last right
  // ends it as done. After escape, right is no longer taken.
  const std::vector<std::vector<Step>> runs{
      {{"left", true, 0}, {"right", true, 1}, {"shift-left", true, 0}, {"enter", true, 1}, {"a", false, 1},
       {"right", true, 2}, {"cmd-right", true, std::nullopt}},
      {{"down", false, 0}, {"enter", true, 1}, {"escape", true, std::nullopt}, {"right", false, std::nullopt}},
  };
  std::vector<TourOutcome> expected;
  for (const auto& run : runs) {
    h.start(steps_on({"export", "loop-button", "wave"}));
    for (const Step& step : run) {
      EXPECT_EQ(press(h, step.keys), step.taken) << step.keys;
      EXPECT_EQ(h.current(), step.current) << step.keys;
    }
  }
  // The same harness serves both runs, so the list holds one outcome per run, in order.
  EXPECT_EQ(h.outcomes, (std::vector{TourOutcome::Done, TourOutcome::Skipped}));
}

TEST_F(TourFixture, OneOutcomePerEnding) {
  h.start(steps_on({"export"}));
  h.with_tour([](Tour& t, Window& w, Context<Tour>& c) {
    t.finish(TourOutcome::Skipped, w, c);
    // The first ending wins: a second finish and a later next find no running tour and report
    // nothing.
    t.finish(TourOutcome::Done, w, c);
    t.next(w, c);
  });
  EXPECT_EQ(h.outcomes, std::vector{TourOutcome::Skipped});
}

TEST_F(TourFixture, AnEmptyListLeavesTheTourAsItWas) {
  h.start({});
  EXPECT_EQ(h.current(), std::nullopt);
  EXPECT_EQ(h.find("tour"), nullptr);
  h.start(steps_on({"export", "loop-button"}));
  click(h, "tour-next");
  // An empty list must not clear a running tour either, so step, list and card all stay.
  h.start({});
  EXPECT_EQ(h.current(), 1u);
  EXPECT_EQ(h.tour.read(h.app()).steps(), steps_on({"export", "loop-button"}));
  EXPECT_NE(h.find("coach"), nullptr);
}

TEST_F(TourFixture, ANewStartBeginsAgainAtTheFirstStep) {
  h.start(steps_on({"export", "loop-button"}));
  click(h, "tour-next");
  h.start(steps_on({"wave"}));
  EXPECT_EQ(h.current(), 0u);
  EXPECT_EQ(h.text("tour-counter"), "Step 1 of 1");
  // Replacing a running tour is not an ending, so nothing is reported for the first one.
  EXPECT_EQ(h.outcomes, std::vector<TourOutcome>{});
}

TEST_F(TourFixture, TheFocusGoesBackWhenTheTourEnds) {
  struct Case {
    const char* what;
    int starts;
    const char* ending;
  };
  // In the "started twice" case the tour already holds the focus at the second start. Were that
  // focus remembered, the ending would give it back to the tour and not to the field.
  for (const Case c : {Case{"skip", 1, "tour-skip"}, Case{"done", 1, "tour-next"}, Case{"started twice, skip", 2, "tour-skip"}}) {
    SCOPED_TRACE(c.what);
    const std::string field = focused_field();
    ASSERT_FALSE(field.empty());
    for (int i = 0; i < c.starts; ++i) h.start(steps_on({"export"}));
    EXPECT_TRUE(is_focused(h.window(), h.tour.read(h.app()).focus_handle()));
    click(h, c.ending);
    EXPECT_EQ(focused_id(h), field);
  }
}

TEST_F(TourFixture, AStepWhoseElementIsNotDrawnIsPassedOverAtTheFourthMiss) {
  // The render of frame k reads what frame k - 1 drew; "ghost" is absent before the start.
  h.app().update_window(h.window().handle(), [&](Window& w, App& a) {
    h.tour.update(a, [&](Tour& t, Context<Tour>& c) { t.start(steps_on({"ghost", "export"}), w, c); });
  }).value();
  // A sighting does not reset the count: frames 1, 3, 4 and 5 miss, and the fourth miss passes the
  // step over although frame 2 saw the element.
  const bool drawn_in_frame[] = {true, false, false, false, false};  // renders: absent, present, absent x3
  for (const bool drawn : drawn_in_frame) {
    EXPECT_EQ(h.current(), 0u);
    // Set before the frame is drawn, so it is the following render that notices the change.
    if (drawn) {
      h.targets["ghost"] = {{10, 10}, {10, 10}};
    } else {
      h.targets.erase("ghost");
    }
    h.one_frame();
  }
  EXPECT_EQ(h.current(), 1u);
  EXPECT_TRUE(h.run_until_idle());
  EXPECT_EQ(h.text("tour-counter"), "Step 2 of 2");

  // On the last step the pass ends the tour as done, after three frames asked for again.
  const std::uint64_t before = h.redraw_count();
  h.start(steps_on({"ghost"}));
  // Nothing else changes here, so the count also shows that the tour asks for its own frames while
  // it waits and stops once it has ended.
  EXPECT_EQ(h.redraw_count() - before, 5u);  // the start's own frame, three more, then the ending's
  EXPECT_EQ(h.current(), std::nullopt);
  EXPECT_EQ(h.outcomes, std::vector{TourOutcome::Done});
}

TEST_F(TourFixture, APassedOverStepOfATourThatHasGoneDoesNothing) {
  h.app().update_window(h.window().handle(), [&](Window& w, App& a) {
    h.tour.update(a, [&](Tour& t, Context<Tour>& c) { t.start(steps_on({"ghost"}), w, c); });
  }).value();
  // Stops one miss short, so the next frame is the deciding one.
  for (int miss = 1; miss <= 3; ++miss) h.one_frame();
  // The fourth miss passes the last step over after its frame, which would end the tour as
  // done; the tour goes before that, when the
  // registry's observers hear that another element moved in the same frame.
  const WeakEntity<Tour> weak = h.tour.downgrade();
  // Captures from the debug level up, so even a minor complaint about the missing entity would
  // fail the test.
  const base::testing::CapturedLog log(base::log::Level::Debug);
  const Subscription dropping = h.app().observe_global<TourAnchors>([&](App&) {
    h.tour = Entity<Tour>();
    return false;
  });
  // Moves the button from x 400 to 420, which makes the registry notify its observers in the frame
  // of the fourth miss.
  h.targets["loop-button"] = {{420, 300}, {28, 28}};
  h.one_frame();
  EXPECT_FALSE(weak.upgrade());
  EXPECT_TRUE(h.run_until_idle());
  EXPECT_EQ(h.find("tour"), nullptr);
  EXPECT_EQ(h.outcomes, std::vector<TourOutcome>{});
  EXPECT_EQ(log.lines, std::vector<std::string>{});
}

TEST_F(TourFixture, AGoneTourTakesNoClicksAndNoKeysAndLogsNothing) {
  h.start(steps_on({"export", "loop-button"}));
  // Read while the tour is alive; the raw mouse events below then hit the place where the button
  // was last drawn.
  const Point next = ui::test::centre(h, "tour-next");
  const base::testing::CapturedLog log(base::log::Level::Debug);
  h.tour = Entity<Tour>();  // the last frame still holds the overlay's listeners
  EXPECT_FALSE(press(h, "right"));
  ui::test::mouse_down(h, next);
  ui::test::mouse_up(h, next);
  EXPECT_EQ(h.outcomes, std::vector<TourOutcome>{});
  EXPECT_EQ(log.lines, std::vector<std::string>{});
}

}  // namespace
}  // namespace ui::components::tour
