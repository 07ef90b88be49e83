/*
 * Launches the application in process and raises menu commands at a window, then looks at which
 * windows and dialogs are open. Each test has to launch before it uses the helpers, since they
 * find the main window through a global that the launch fills in. Commands are followed by a run
 * until idle, so the checks see the settled state.
 */
#include <gtest/gtest.h>

#include <string>

#include "actions/action_types.h"
#include "app/editor_window.h"
#include "app/tests/in_process_launch.h"
#include "base/testing/file_test_folder.h"
#include "shell/main_window.h"
#include "shell/settings/settings_window.h"
#include "ui/input/dispatch.h"
#include "ui/kit/layers.h"
#include "ui/test/harness.h"
#include "ui/window.h"

namespace sound_app::app {
namespace {

using ::shell::settings::SettingsPage;
using ::shell::settings::SettingsWindow;

// The whole launch in process, then the application's settings and About commands as the menu
// bar raises them at the main window.
class SettingsMenuTest : public base::testing::FileTestFolder {
 protected:
  void launch() { testing::launch_in_process(h, path("home")); }
  // The window is looked up by its id at each call instead of being kept, and the lookup is
  // dereferenced unchecked, so the main window must be open.
  ui::Window& main_window() { return *h.app().find_window(h.app().global<shell::MainWindow>().window->id); }
  void raise(const ui::Action& action) {
    h.app().update([&](ui::App& app) { return ui::dispatch_action(main_window(), app, action); });
    h.run_until_idle();
  }
  // Null until settings have been opened for the first time, because the global is missing until
  // then; also null when the window with the stored id is gone.
  ui::Window* settings_window() {
    return h.app().has_global<SettingsWindow>() ? h.app().find_window(h.app().global<SettingsWindow>().window.id)
                                                : nullptr;
  }
  // The view is held weakly, so this may be called only while the settings window is open.
  SettingsPage page() { return h.app().global<SettingsWindow>().view.upgrade()->read(h.app()).page; }

  ui::test::Harness h;
};

TEST_F(SettingsMenuTest, SettingsOpensOneWindowAtGeneralAndAiConnectSettingsShowsItsPage) {
  launch();
  // Counted after the launch, so the test does not depend on how many windows that opens. Raising
  // settings again, or asking for another page, must leave the count at one more than this.
  const std::size_t before = h.app().windows().size();
  raise(::shell::OpenSettings{});
  ASSERT_NE(settings_window(), nullptr);
  EXPECT_EQ(settings_window()->viewport_size(), (ui::Size{760, 540}));
  // The page that opens without a request equals a default-made SettingsPage.
  EXPECT_EQ(page(), SettingsPage{});
  raise(::shell::OpenSettings{});
  EXPECT_EQ(h.app().windows().size(), before + 1);
  raise(::shell::AiConnectSettings{});
  EXPECT_EQ(h.app().windows().size(), before + 1);
  EXPECT_EQ(page().kind, SettingsPage::Kind::AiConnect);
}

TEST_F(SettingsMenuTest, AboutOpensTheDialogOverTheMainWindow) {
  launch();
  raise(::shell::About{});
  EXPECT_TRUE(ui::kit::has_open_dialog(main_window()));
}

TEST_F(SettingsMenuTest, AboutFromASecondWindowOpensOverThatWindow) {
  launch();
  ui::WindowOptions options;
  options.size = {1000, 620};
  const auto second =
      h.app().update([&](ui::App& app) { return open_editor_window(app, options, {}, [](ui::App&) {}); });
  ASSERT_TRUE(second);
  h.run_until_idle();
  ui::Window& window = *h.app().find_window(second->window.id);
  h.app().update([&](ui::App& app) { return ui::dispatch_action(window, app, ::shell::About{}); });
  h.run_until_idle();
  EXPECT_TRUE(ui::kit::has_open_dialog(window));
  // Dialogs belong to a window: the command must follow the window it was raised at and not go to
  // the main one.
  EXPECT_FALSE(ui::kit::has_open_dialog(main_window()));
}

}  // namespace
}  // namespace sound_app::app
