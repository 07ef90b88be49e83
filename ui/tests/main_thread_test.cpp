/*
 * Checks how work given to post_to_main_thread reaches the app that running_app names. The work
 * waits in that app's queue until the app is run, keeps its posting order, and is dropped when no
 * app is left to take it. A Harness makes its app the running one for as long as it lives, so the
 * tests start and end apps by making and destroying harnesses.
 */
#include "ui/main_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "ui/test/harness.h"

namespace ui {
namespace {

using test::Harness;

TEST(MainThread, WorkPostedFromAnotherThreadRunsOnTheMainThreadInOrder) {
  Harness h;
  EXPECT_EQ(running_app(), &h.app());
  std::vector<int> ran;
  std::vector<std::thread::id> threads;
  std::thread poster([&] {
    for (int i = 0; i < 3; ++i) {
      post_to_main_thread([&, i] {
        ran.push_back(i);
        threads.push_back(std::this_thread::get_id());
      });
    }
  });
  // After the join only this thread touches the two vectors, so they need no lock.
  poster.join();
  EXPECT_TRUE(ran.empty()) << "posting never runs the work at once";
  h.run_until_idle();
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(threads, std::vector<std::thread::id>(3, std::this_thread::get_id()));
}

TEST(MainThread, WorkPostedOnceTheAppHasGoneIsDroppedUnrun) {
  auto harness = std::make_unique<Harness>();
  harness.reset();
  EXPECT_EQ(running_app(), nullptr);
  auto held = std::make_shared<int>(0);
  std::weak_ptr<int> watch = held;
  bool ran = false;
  // `held` is moved into the thread and then into the work, which `mutable` allows. The test keeps
  // no owner of its own, so `watch` expires only if the dropped work is really destroyed.
  std::thread poster([&, held = std::move(held)]() mutable { post_to_main_thread([&ran, held = std::move(held)] { ran = true; }); });
  poster.join();
  EXPECT_FALSE(ran);
  EXPECT_TRUE(watch.expired()) << "the dropped work lets go of what it holds";

  // Work still in the queue when its app goes is dropped with the app's queue.
  harness = std::make_unique<Harness>();
  post_to_main_thread([&ran] { ran = true; });
  harness.reset();
  EXPECT_FALSE(ran);
}

TEST(MainThread, TheNewestLiveAppServesAndTheOneBeforeItServesOnceItGoes) {
  Harness outer;
  // The optional lets the inner app end before the outer one, in the middle of the test.
  std::optional<Harness> inner(std::in_place);
  EXPECT_EQ(running_app(), &inner->app());
  int on_inner = 0;
  post_to_main_thread([&] { ++on_inner; });
  inner->run_until_idle();
  EXPECT_EQ(on_inner, 1);

  inner.reset();
  EXPECT_EQ(running_app(), &outer.app());
  int on_outer = 0;
  post_to_main_thread([&] { ++on_outer; });
  outer.run_until_idle();
  EXPECT_EQ(on_outer, 1);
  EXPECT_EQ(on_inner, 1);
}

// A thread that goes on posting while the app ends: each post reaches the whole app or none.
TEST(MainThread, PostsRacingTheAppsEndNeverReachAGoneApp) {
  for (int round = 0; round < 20; ++round) {
    auto harness = std::make_unique<Harness>();
    std::atomic<bool> started{false};
    std::atomic<bool> stop{false};
    std::thread poster([&] {
      while (!stop) {
        post_to_main_thread([] {});
        started = true;
      }
    });
    while (!started) std::this_thread::yield();
    // At least one post has finished by now and `stop` is still unset, so the app ends while the
    // other thread goes on posting.
    harness.reset();
    stop = true;
    poster.join();
  }
  EXPECT_EQ(running_app(), nullptr);
}

}  // namespace
}  // namespace ui
