#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "ui/element.h"
#include "ui/task.h"
#include "ui/test/harness.h"

namespace ui {
namespace {

using namespace std::chrono_literals;
using test::Harness;

Task<void> wait_then_mark(App& app, Duration delay, int* marks) {
  co_await timer(app, delay);
  ++*marks;
}

TEST(Tasks, AnEightSecondTimerFiresAtEightSeconds) {
  Harness h;
  int marks = 0;
  spawn(h.app(), wait_then_mark(h.app(), 8s, &marks)).detach(h.app());
  ASSERT_TRUE(h.run_until_idle());
  ASSERT_TRUE(h.advance(7999ms));
  EXPECT_EQ(marks, 0);
  ASSERT_TRUE(h.advance(1ms));
  EXPECT_EQ(marks, 1);
}

TEST(Tasks, ADroppedTaskNeverResumes) {
  Harness h;
  int marks = 0;
  {
    Task<void> task = spawn(h.app(), wait_then_mark(h.app(), 1s, &marks));
    ASSERT_TRUE(h.run_until_idle());  // started and waiting on its timer
  }
  ASSERT_TRUE(h.advance(2s));
  EXPECT_EQ(marks, 0);
  EXPECT_FALSE(h.app().next_timer_deadline().has_value());
}

struct Model {
  int value = 0;
};

Task<void> set_later(App& app, WeakEntity<Model> model, int* resumed) {
  co_await timer(app, 1s);
  ++*resumed;
  auto strong = model.upgrade();
  if (!strong) co_return;
  strong->update(app, [](Model& m, Context<Model>&) { m.value = 1; });
}

TEST(Tasks, ATaskWhoseEntityIsGoneChangesNothing) {
  Harness h;
  int resumed = 0;
  auto model = std::make_optional(h.app().new_entity<Model>());
  const WeakEntity<Model> weak = model->downgrade();
  spawn(h.app(), set_later(h.app(), weak, &resumed)).detach(h.app());
  ASSERT_TRUE(h.run_until_idle());
  model.reset();
  ASSERT_TRUE(h.advance(1s));
  EXPECT_EQ(resumed, 1);
  EXPECT_FALSE(weak.upgrade().has_value());
}

Task<int> square_in_background(App& app, int n, std::thread::id* worker) {
  const int result = co_await background(app, [n, worker] {
    *worker = std::this_thread::get_id();
    return n * n;
  });
  co_return result;
}

Task<void> sum_of_squares(App& app, int* out, std::thread::id* worker, std::thread::id* resumed_on) {
  const int a = co_await square_in_background(app, 3, worker);
  const int b = co_await square_in_background(app, 4, worker);
  *resumed_on = std::this_thread::get_id();
  *out = a + b;
}

TEST(Tasks, BackgroundWorkResumesItsAwaiterOnTheMainThread) {
  Harness h;
  int out = 0;
  std::thread::id worker, resumed_on;
  Task<void> task = spawn(h.app(), sum_of_squares(h.app(), &out, &worker, &resumed_on));
  ASSERT_TRUE(h.run_until_idle());
  EXPECT_TRUE(task.done());
  EXPECT_EQ(out, 25);
  EXPECT_NE(worker, std::this_thread::get_id());
  EXPECT_EQ(resumed_on, std::this_thread::get_id());
}

TEST(Tasks, DroppingTheAwaiterGivesUpTheBackgroundResult) {
  Harness h;
  int out = 0;
  std::thread::id worker, resumed_on;
  { Task<void> task = spawn(h.app(), sum_of_squares(h.app(), &out, &worker, &resumed_on)); }
  ASSERT_TRUE(h.run_until_idle());
  EXPECT_EQ(out, 0);
}

TEST(Timers, RepeatingAndCancellable) {
  Harness h;
  int ticks = 0, once = 0;
  TimerHandle repeating = h.app().schedule_repeating(100ms, [&](App&) { ++ticks; });
  TimerHandle cancelled = h.app().schedule(50ms, [&](App&) { ++once; });
  cancelled.cancel();
  ASSERT_TRUE(h.advance(350ms));
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(once, 0);
  repeating = TimerHandle();
  ASSERT_TRUE(h.advance(1s));
  EXPECT_EQ(ticks, 3);
}

// A repeating callback is one callable across its runs: what it keeps in itself (a count of its
// runs that decides every third one, say) lives on, also when it cancels its own timer.
TEST(Timers, ARepeatingCallbackKeepsItsOwnStateBetweenRuns) {
  Harness h;
  std::vector<int> seen;
  auto handle = std::make_shared<TimerHandle>();
  *handle = h.app().schedule_repeating(100ms, [&seen, handle, runs = 0](App&) mutable {
    seen.push_back(++runs);
    if (runs == 4) handle->cancel();
  });
  ASSERT_TRUE(h.advance(1s));
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
}

TEST(Frames, ACanvasThatAlwaysAsksForAFrameFailsNamingItsId) {
  Harness h;
  h.render([](ViewContext&) {
    return div().id("panel").child(canvas([](Bounds, ViewContext& cx) { cx.refresh(); }, {}).id("spinner").size(4))
        .into_any_element();
  });
  const test::Idle& idle = h.render_idle();
  EXPECT_FALSE(idle);
  EXPECT_NE(idle.message.find("panel/spinner"), std::string::npos) << idle.message;
}

TEST(Frames, ACanvasThatAsksOnceSettles) {
  Harness h;
  int asked = 0;
  h.render([&](ViewContext&) {
    return canvas([&](Bounds, ViewContext& cx) {
             if (asked++ == 0) cx.refresh();
           }, {})
        .id("once")
        .size(4)
        .into_any_element();
  });
  EXPECT_TRUE(h.render_idle()) << h.render_idle().message;
  EXPECT_EQ(h.redraw_count(), 2u);
}

Task<void> in_background(App& app, std::function<void()> work) {
  auto pending = background(app, std::move(work));
  co_await pending;
}

// A long job's reports each ask for a frame, one at a time: the frames follow the job, and run
// past the limit of frames in a row without making a view that never settles.
TEST(Frames, FramesThatBackgroundReportsAskForOneByOneSettle) {
  Harness h;
  std::atomic<int> drawn = 0;
  std::atomic<bool> given_up = false;  // the reports stop once the harness has stopped drawing
  h.render([&](ViewContext&) { return canvas([&](Bounds, ViewContext&) { ++drawn; }, {}).size(4).into_any_element(); });
  ASSERT_TRUE(h.render_idle()) << h.render_idle().message;
  constexpr int kReports = 40;
  const int before = drawn.load();
  auto reports = [&app = h.app(), &drawn, &given_up] {
    for (int i = 0; i < kReports; ++i) {
      const int seen = drawn.load();
      app.post([](App& a) {
        for (const auto& handle : a.windows()) a.find_window(handle.id)->refresh();
      });
      while (drawn.load() == seen && !given_up) std::this_thread::yield();
    }
  };
  Task<void> task = spawn(h.app(), in_background(h.app(), reports));
  const test::Idle idle = h.run_until_idle();
  given_up = true;
  EXPECT_TRUE(idle) << idle.message;
  EXPECT_EQ(drawn.load() - before, kReports);
}

TEST(Frames, PrepaintSeesTheTextStyleInForce) {
  Harness h;
  float size = 0;
  float weight = 0;
  h.render([&](ViewContext&) {
    return div().text_size(20).child(div().font_weight(650).child(
                                         canvas([&](Bounds, ViewContext& cx) {
                                           size = cx.window().text_style().size;
                                           weight = cx.window().text_style().weight;
                                         }, {}).size(4)))
        .into_any_element();
  });
  EXPECT_EQ(size, 20);
  EXPECT_EQ(weight, 650);
}

}  // namespace
}  // namespace ui
