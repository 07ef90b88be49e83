/*
 * Checks how a guided lesson starts, records its steps and ends, and what each change costs in
 * notifications and frames. The running lesson is a global of the application, so the fixture
 * observes that global and counts redraws around a change. A call with no effect must therefore
 * give zero for both, while an effective one gives exactly one of each. The last test reads the
 * same state through the view that the editor's checklist uses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prefs/preferences.h"
#include "shell/learn/guide_tour.h"
#include "shell/learn/running_lesson.h"
#include "ui/test/harness.h"

namespace shell::learn {
namespace {

// The id is a parameter because it decides whether steps are recorded; the three steps stay the
// same for every id.
TourSpec noise_lesson(std::string id = "sound-noise") {
  return TourSpec{.steps = {{"open", "Open the sample"}, {"learn", "Learn the noise"}, {"reduce", "Reduce it"}},
                  .id = std::move(id),
                  .title = "Remove background noise"};
}

class GuideTourTest : public ::testing::Test {
 protected:
  GuideTourTest() {
    // Gives the harness a window with something in it, so that there are frames to count.
    h.render([](ui::ViewContext&) { return ui::div().id("editor").size(10).into_any_element(); }, {100, 100});
    observing = h.app().observe_global<GuideTour>([this](ui::App&) {
      ++notified;
      return true;
    });
    // Lets the first frames pass, so that they are not counted against a test's first change.
    h.run_until_idle();
  }

  // The notifications and frames that `change` caused.
  std::pair<int, std::uint64_t> changes_of(const std::function<void(ui::App&)>& change) {
    // Both counters only grow, so the effect of a change is the difference. Running until idle
    // before the second reading is what includes the frame the change asked for.
    const int notified_before = notified;
    const std::uint64_t frames_before = h.redraw_count();
    change(h.app());
    h.run_until_idle();
    return {notified - notified_before, h.redraw_count() - frames_before};
  }
  // Needs a running lesson, as the result of running() is dereferenced unchecked.
  std::set<std::string, std::less<>> done() { return GuideTour::running(h.app())->done; }

  ui::test::Harness h;
  // Kept as a member so that the observation lasts the whole test; declared after the harness, it
  // is dropped before the application goes.
  ui::Subscription observing;
  int notified = 0;
};

TEST_F(GuideTourTest, StartFinishAndTheCurrentId) {
  EXPECT_EQ(GuideTour::current_id(h.app()), std::nullopt);
  // Finishing with no lesson running is allowed and must stay silent; the same is checked again
  // after a real finish.
  EXPECT_EQ(changes_of([](ui::App& app) { GuideTour::finish(app); }), std::make_pair(0, std::uint64_t{0}));
  EXPECT_EQ(changes_of([](ui::App& app) { GuideTour::start(noise_lesson(), app); }), std::make_pair(1, std::uint64_t{1}));
  EXPECT_EQ(GuideTour::current_id(h.app()), "sound-noise");
  EXPECT_EQ(GuideTour::running(h.app())->spec.steps.size(), 3u);
  EXPECT_EQ(changes_of([](ui::App& app) { GuideTour::finish(app); }), std::make_pair(1, std::uint64_t{1}));
  EXPECT_EQ(GuideTour::current_id(h.app()), std::nullopt);
  EXPECT_EQ(changes_of([](ui::App& app) { GuideTour::finish(app); }), std::make_pair(0, std::uint64_t{0}));
}

TEST_F(GuideTourTest, StepsAreRecordedOncePerLesson) {
  GuideTour::start(noise_lesson(), h.app());
  EXPECT_EQ(changes_of([](ui::App& app) { mark_lesson_step("learn", app); }), std::make_pair(1, std::uint64_t{1}));
  // A repeated report changes nothing, so it must not cause a redraw either.
  EXPECT_EQ(changes_of([](ui::App& app) { mark_lesson_step("learn", app); }), std::make_pair(0, std::uint64_t{0}));
  // This id is not among the lesson's steps, yet it is recorded too: the set holds what was
  // reported, not what the lesson lists.
  mark_lesson_step("zoom-in", h.app());
  EXPECT_EQ(done(), (std::set<std::string, std::less<>>{"learn", "zoom-in"}));
  // A report never ends the lesson; a new lesson starts with an empty checklist.
  for (const char* step : {"open", "reduce"}) mark_lesson_step(step, h.app());
  // By now all three steps have been reported and the lesson is still running; only finish or
  // another start changes that.
  EXPECT_EQ(GuideTour::current_id(h.app()), "sound-noise");
  GuideTour::start(noise_lesson("sound-cut"), h.app());
  EXPECT_TRUE(done().empty());
}

TEST_F(GuideTourTest, OnlySoundLessonsRecordSteps) {
  struct Row {
    const char* id;
    bool records;
  };
  // Recording depends on the prefix "sound-", with its hyphen and in lower case, so "sound" and
  // "Sound-noise" both record nothing.
  for (const Row row : {Row{"sound-noise", true}, Row{"sound", false}, Row{"noise", false}, Row{"Sound-noise", false}}) {
    SCOPED_TRACE(row.id);
    GuideTour::start(noise_lesson(row.id), h.app());
    EXPECT_EQ(changes_of([](ui::App& app) { mark_lesson_step("open", app); }).first, row.records ? 1 : 0);
    EXPECT_EQ(done().contains("open"), row.records);
  }
  GuideTour::finish(h.app());
  // Draws the frame owed to finish, so that it is not counted in the check below.
  h.run_until_idle();
  EXPECT_EQ(changes_of([](ui::App& app) { mark_lesson_step("open", app); }), std::make_pair(0, std::uint64_t{0}));
}

TEST_F(GuideTourTest, GuidesTurnedOffKeepTheRunningLesson) {
  GuideTour::start(noise_lesson(), h.app());
  prefs::ShellSettings off;
  off.show_guides = false;
  // The change of preferences may itself redraw, so it is settled before counting starts.
  h.app().set_global(prefs::PreferencesGlobal{prefs::share(off)});
  h.run_until_idle();
  // With guides off a start is ignored altogether: it neither replaces the running lesson nor ends
  // it.
  EXPECT_EQ(changes_of([](ui::App& app) { GuideTour::start(noise_lesson("sound-cut"), app); }),
            std::make_pair(0, std::uint64_t{0}));
  EXPECT_EQ(GuideTour::current_id(h.app()), "sound-noise");
}

// The editor's checklist reads the running lesson through RunningLesson: a step is ticked by its
// own id, whatever order the user does them in.
TEST_F(GuideTourTest, TheEditorsViewTicksTheStepsReportedAndEndsTheLesson) {
  using Step = sound_app::editor::GuideStep;
  // Created before any lesson runs and used to the end, which shows that it looks up the current
  // state on each call and keeps no copy.
  RunningLesson lesson(h.app());
  EXPECT_EQ(lesson.current_id(), std::nullopt);
  EXPECT_TRUE(lesson.steps().empty());

  GuideTour::start(noise_lesson(), h.app());
  mark_lesson_step("reduce", h.app());
  mark_lesson_step("zoom-in", h.app());
  EXPECT_EQ(lesson.current_id(), "sound-noise");
  EXPECT_EQ(lesson.title(), "Remove background noise");
  const std::vector<Step> steps = lesson.steps();
  // An assertion, since the next lines index three steps: the reported "zoom-in" must not add a
  // fourth row.
  ASSERT_EQ(steps.size(), 3u);
  const std::vector<std::pair<std::string, bool>> shown = {
      {steps[0].text, steps[0].done}, {steps[1].text, steps[1].done}, {steps[2].text, steps[2].done}};
  EXPECT_EQ(shown, (std::vector<std::pair<std::string, bool>>{
                       {"Open the sample", false}, {"Learn the noise", false}, {"Reduce it", true}}));

  // Ending the lesson through the view has the same cost as calling GuideTour::finish directly.
  EXPECT_EQ(changes_of([&](ui::App& app) { lesson.finish(app); }), std::make_pair(1, std::uint64_t{1}));
  EXPECT_EQ(lesson.current_id(), std::nullopt);
  EXPECT_TRUE(lesson.steps().empty());
}

}  // namespace
}  // namespace shell::learn
