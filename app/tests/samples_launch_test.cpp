// The samples in the launched program: the Samples page's card and a guide's "Show me" install
// their copy into the data folder and open it, and the guide's card follows.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/tests/in_process_launch.h"
#include "base/testing/file_test_folder.h"
#include "shell/current_editor.h"
#include "shell/main_window.h"
#include "ui/test/harness.h"
#include "ui/window.h"
#include "widgets/components/tour/tour.h"

namespace sound_app::app {
namespace {

class SamplesLaunchTest : public base::testing::FileTestFolder {
 protected:
  void SetUp() override {
    testing::launch_in_process(h, path("home"));
    window = h.app().find_window(h.app().global<shell::MainWindow>().window->id);
    ASSERT_NE(window, nullptr);
    testing::click_element(h, *window, "welcome-skip");
  }
  std::filesystem::path samples() { return path("home") / ".local/share" / shell::app().bundle_id / "samples"; }
  const editor::Editor& editor() { return shell::current_editor(h.app())->read(h.app()); }
  // Lets the opening in the background and the 50 ms checks run.
  void settle(int checks = 40) {
    for (int i = 0; i < checks; ++i) h.advance(std::chrono::milliseconds(50));
  }

  ui::test::Harness h;
  ui::Window* window = nullptr;
};

TEST_F(SamplesLaunchTest, ASampleCardOpensItsCopyAndShowMeInstallsItsPracticeFileWithTheCard) {
  testing::click_element(h, *window, "nav-Samples");
  testing::click_element(h, *window, "sample-podcast");
  settle();
  EXPECT_TRUE(std::filesystem::is_regular_file(samples() / "Podcast session/Podcast session.zsound"));
  ASSERT_EQ(editor().tabs.size(), 1u);

  testing::click_element(h, *window, "help");
  testing::click_element(h, *window, "open");
  testing::click_element(h, *window, "learn-show-me");
  settle();
  EXPECT_TRUE(std::filesystem::is_regular_file(samples() / "Dialogue with hum.flac"));
  EXPECT_EQ(editor().tabs.size(), 2u);
  EXPECT_TRUE(editor().tour.read(h.app()).current().has_value());
  EXPECT_NE(window->frame()->find("coach"), nullptr);
}

}  // namespace
}  // namespace sound_app::app
