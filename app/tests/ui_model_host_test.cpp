#include "app/ui_model_host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

#include "ui/test/harness.h"
#include "ui/window.h"
#include "widgets/toast.h"

namespace sound_app::app {
namespace {

TEST(UiModelHostTest, WorkNoticesWindowsAndAnswersGoThroughTheApp) {
  ui::test::Harness h;
  h.render([](ui::ViewContext&) { return ui::AnyElement(ui::div()); });
  UiModelHost host(h.app());

  int posted = 0;
  host.post([&] { ++posted; });
  EXPECT_EQ(posted, 0);  // on the main queue, not at once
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
  host.prompt(open + 1, ml::Prompt{.title = "Download?", .detail = "", .answers = {"Download", "Cancel"}},
              [&](std::optional<std::size_t> chosen) { answer = chosen; });
  EXPECT_FALSE(answer);
  h.run_until_idle();
  ASSERT_TRUE(answer);
  EXPECT_EQ(*answer, std::nullopt);
}

}  // namespace
}  // namespace sound_app::app
