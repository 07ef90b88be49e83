/*
 * Runs the host against a test harness, first while the harness's app is alive and then after it
 * has been destroyed. The first test makes a host of its own; the second takes the process-wide
 * one, because that is the object that outlives an app and meets the next one. Queued callbacks
 * run inside run_until_idle, so the checks on either side of that call tell deferred work from
 * work done at once.
 */
#include "app/ui_model_host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include "ui/test/harness.h"
#include "ui/window.h"
#include "widgets/toast.h"

namespace sound_app::app {
namespace {

TEST(UiModelHostTest, WorkNoticesWindowsAndAnswersGoThroughTheApp) {
  ui::test::Harness h;
  h.render([](ui::ViewContext&) { return ui::AnyElement(ui::div()); });
  UiModelHost host;

  int posted = 0;
  host.post([&] { ++posted; });
  EXPECT_EQ(posted, 0);  // on the main queue, not at once
  // Atomic because the background work may run on another thread than the one that reads the flag.
  std::atomic<bool> worked{false};
  host.run_in_background([&] { worked = true; });
  h.run_until_idle();
  EXPECT_EQ(posted, 1);
  EXPECT_TRUE(worked);
  EXPECT_EQ(h.app().background_in_flight(), 0);

  host.show_notice(ml::Notice{.message = "The model could not be downloaded.", .error = true});
  ASSERT_TRUE(h.app().has_global<ui::ToastState>());
  ASSERT_TRUE(h.app().global<ui::ToastState>().current);
  EXPECT_EQ(h.app().global<ui::ToastState>().current->message, "The model could not be downloaded.");
  EXPECT_TRUE(h.app().global<ui::ToastState>().current->is_error);

  const ml::WindowHandle open = h.window().id();
  EXPECT_TRUE(host.window_is_open(open));
  EXPECT_FALSE(host.window_is_open(open + 1));

  // A prompt for a window that has gone is answered with nothing, later.
  std::optional<std::optional<std::size_t>> answer;
  // The outer optional tells whether the callback ran, the inner one what was chosen: an empty
  // `answer` means not called yet, an `answer` holding nullopt means called without a choice.
  host.prompt(open + 1, ml::Prompt{.title = "Download?", .detail = "", .answers = {"Download", "Cancel"}},
              [&](std::optional<std::size_t> chosen) { answer = chosen; });
  EXPECT_FALSE(answer);
  h.run_until_idle();
  ASSERT_TRUE(answer);
  EXPECT_EQ(*answer, std::nullopt);
}

// The model manager lives as long as the process; the app it served may go first.
TEST(UiModelHostTest, OnceTheAppHasGoneItsWorkIsDroppedAndNoWindowIsOpen) {
  auto h = std::make_unique<ui::test::Harness>();
  h->render([](ui::ViewContext&) { return ui::AnyElement(ui::div()); });
  const ml::WindowHandle open = h->window().id();
  h.reset();
  ml::ModelHost& host = ui_model_host();

  bool ran = false;
  // Joining before going on keeps `ran` free of races. It is checked only after the next app has
  // run until idle, which shows that work posted between two apps is not saved up for the later
  // one.
  std::thread job([&] { host.post([&] { ran = true; }); });
  job.join();
  host.run_in_background([&] { ran = true; });
  bool answered = false;
  host.prompt(open, ml::Prompt{.title = "Download?", .detail = "", .answers = {"Download"}},
              [&](std::optional<std::size_t>) { answered = true; });
  host.redraw_all_windows();
  host.show_notice(ml::Notice{.message = "Ready.", .error = false});
  EXPECT_FALSE(host.window_is_open(open));

  // The next app serves it.
  ui::test::Harness next;
  int posted = 0;
  host.post([&] { ++posted; });
  next.run_until_idle();
  EXPECT_EQ(posted, 1);
  EXPECT_FALSE(ran);
  EXPECT_FALSE(answered);
}

}  // namespace
}  // namespace sound_app::app
