/*
 * Shows the AI Connect page over a session that is installed but not started, and checks its
 * switch, status text, copy button and navigation entry. `SetUp` installs the session and the
 * setup environment before `show` creates the view, and a test may change or remove the session in
 * between. The copied settings are read back from the noting clipboard service.
 */
#include "shell/settings/ai_connect_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ai_connect/session.h"
#include "base/clock.h"
#include "shell/settings/settings.h"
#include "shell/settings/settings_environment.h"
#include "shell/tests/noting_services.h"
#include "texts/language.h"
#include "ui/services/system_services.h"
#include "ui/test/input.h"
#include "widgets/testing/widget_harness.h"

namespace shell::settings {
namespace {

// The AI Connect page of a session that is off, over an environment with no assistants' folders.
class AiConnectPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    l10n::ui_language.store(0);
    ui::set_system_services(h.app(), clipboard);
    installed.emplace(ai::install_ai_session(h.app(), nullptr, {"zorvik-sound", "Orvandel", "hu.zorvik.sound", "1.2.1"}));
    auto setup = std::make_shared<ai::page::SetupPageEnvironment>();
    setup->config_dirs = [] { return std::optional<ai::page::AssistantConfigDirs>(); };
    setup->request = [] { return std::optional(ai::page::SetupRequest{"zorvik-sound", "/usr/bin/orvandel"}); };
    // A path that is not expected to exist, so these tests prepare no temporary folder.
    setup->temp_folder = [] { return std::filesystem::path("/nonexistent-temporary"); };
    setup->clock = &base::system_clock();
    setup->app_display_name = "Orvandel";
    h.app().set_global(SettingsEnvironment{.display_name = "Orvandel",
                                           .support_address = {},
                                           .logs_folder = nullptr,
                                           .checks_updates = false,
                                           .assistant_setup = setup});
  }
  void show() {
    view = h.app().new_entity<Settings>(AppPagesSource{}, ui::FocusHandle::make(false));
    view.update(h.app(), [](Settings& s, ui::Context<Settings>&) { s.page = {SettingsPage::Kind::AiConnect, {}}; });
    h.render(view, {760, 540});
  }

  std::shared_ptr<testing::NotingServices> clipboard = std::make_shared<testing::NotingServices>();
  ui::test::WidgetHarness h;
  // Optional so that a test can take the session away; declared after the harness, it is released
  // before the app it was installed in.
  std::optional<ai::InstalledAiSession> installed;
  ui::Entity<Settings> view;
};

TEST_F(AiConnectPageTest, AnOffSessionShowsItsSwitchOffAndTheStatusOff) {
  show();
  EXPECT_TRUE(h.find("settings-AiConnect"));
  EXPECT_EQ(h.text("settings-page-title"), "AI Connect");
  ASSERT_TRUE(h.find("ai-connect-session"));
  EXPECT_NE(h.text("settings-body").find("Off"), std::string::npos);
  EXPECT_FALSE(h.find("ai-ask-again"));
}

TEST_F(AiConnectPageTest, StatusTellsAFailedStartAndNamesTheApp) {
  const ai::Session& session = installed->session.read(h.app());
  EXPECT_EQ(ai_connect_status(session, "Orvandel"), "Off");
  // Sets the flag directly, so the failure text is tested without making a real start fail.
  installed->session.update(h.app(), [](ai::Session& s, ui::Context<ai::Session>&) { s.start_failed = true; });
  EXPECT_EQ(ai_connect_status(installed->session.read(h.app()), "Orvandel"),
            "AI Connect could not start. Try again, or restart Orvandel.");
}

TEST_F(AiConnectPageTest, CopySettingsPutsThemOnTheClipboardAndShowsCopied) {
  show();
  ui::test::click(h, "ai-copy-settings");
  h.run_until_idle();
  // The server name from the setup request must be in the copied text; its exact layout is left
  // open.
  EXPECT_NE(clipboard->clipboard.find("zorvik-sound"), std::string::npos);
  EXPECT_NE(h.text("settings-body").find("Copied"), std::string::npos);
}

TEST_F(AiConnectPageTest, WithoutASessionThePageIsLeftOutOfTheNav) {
  // The session goes before the view is made. The view is still told to show AI Connect, so this
  // also covers a selected page whose navigation entry is absent.
  installed.reset();
  show();
  EXPECT_FALSE(h.find("settings-AiConnect"));
}

}  // namespace
}  // namespace shell::settings
