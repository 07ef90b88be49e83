#include "shell/settings/about_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/testing/temp_folder.h"
#include "shell/settings/settings.h"
#include "shell/settings/settings_environment.h"
#include "shell/tests/noting_services.h"
#include "texts/language.h"
#include "ui/services/system_services.h"
#include "ui/test/input.h"
#include "widgets/testing/widget_harness.h"

namespace shell::settings {
namespace {

using testing::NotingServices;

class AboutPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    l10n::ui_language.store(0);
    ui::set_system_services(h.app(), services);
  }
  void show(bool checks_updates) {
    h.app().set_global(SettingsEnvironment{.display_name = "Orvandel",
                                           .support_address = "help@orvandel.invalid",
                                           .logs_folder = [this] { return std::optional(folder.path() / "data" / "logs"); },
                                           .checks_updates = checks_updates,
                                           .assistant_setup = nullptr});
    view = h.app().new_entity<Settings>(std::vector<AppSettingsPage>{}, ui::FocusHandle::make(false));
    view.update(h.app(), [](Settings& s, ui::Context<Settings>&) { s.page = {SettingsPage::Kind::About, {}}; });
    h.render(view, {760, 540});
  }

  std::shared_ptr<NotingServices> services = std::make_shared<NotingServices>();
  base::testing::TempFolder folder;
  ui::test::WidgetHarness h;
  ui::Entity<Settings> view;
};

TEST_F(AboutPageTest, NamesTheAppAndItsVersionAndLeavesTheUpdateRowOutOfABuildThatDoesNotCheck) {
  show(false);
  EXPECT_EQ(h.text("about-page-name"), "Orvandel");
  EXPECT_EQ(h.text("about-page-version"), "Version 1.2.1");
  EXPECT_EQ(h.style("about-page-name")->text.size, 16);
  EXPECT_EQ(h.style("about-page-name")->text.weight, 600);
  EXPECT_TRUE(h.find("write-support"));
  EXPECT_TRUE(h.find("open-logs"));
  EXPECT_FALSE(h.find("check-updates"));
  EXPECT_FALSE(h.find("check-updates-auto"));
  show(true);
  EXPECT_EQ(h.text("check-updates"), "Check Now");
  EXPECT_TRUE(h.find("check-updates-auto"));
}

TEST_F(AboutPageTest, TheAutomaticCheckSwitchStoresItsState) {
  show(true);
  ui::test::click(h, "check-updates-auto");
  EXPECT_FALSE(prefs::installed_preferences(h.app())->shell_settings().check_updates);
}

TEST_F(AboutPageTest, WriteToUsOpensAMailtoLinkAndOpenFolderMakesThePrivateLogsFolder) {
  show(false);
  ui::test::click(h, "write-support");
  EXPECT_EQ(services->urls, std::vector<std::string>{"mailto:help@orvandel.invalid"});
  ui::test::click(h, "open-logs");
  const std::filesystem::path logs = folder.path() / "data" / "logs";
  ASSERT_TRUE(std::filesystem::is_directory(logs));
  EXPECT_EQ(std::filesystem::status(logs).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_all);
  EXPECT_EQ(services->folders, std::vector<std::filesystem::path>{logs});
}

TEST_F(AboutPageTest, OpenFolderDoesNothingWithoutALogsFolder) {
  show(false);
  h.app().global<SettingsEnvironment>().logs_folder = [] { return std::optional<std::filesystem::path>(); };
  ui::test::click(h, "open-logs");
  EXPECT_TRUE(services->folders.empty());
}

}  // namespace
}  // namespace shell::settings
