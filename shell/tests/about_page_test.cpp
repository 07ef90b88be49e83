#include "shell/settings/about_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "actions/action_types.h"
#include "base/testing/temp_folder.h"
#include "base/version.h"
#include "shell/settings/settings.h"
#include "shell/settings/shell_pages.h"
#include "shell/settings/settings_environment.h"
#include "shell/tests/noting_services.h"
#include "shell/tests/update_fixtures.h"
#include "shell/update/updates.h"
#include "speech/model_texts.h"
#include "speech/tests/model_fixtures.h"
#include "speech/tests/scripted_host.h"
#include "texts/language.h"
#include "texts/lookup.h"
#include "ui/input/dispatch.h"
#include "ui/input/pointer.h"
#include "ui/services/system_services.h"
#include "ui/test/input.h"
#include "widgets/testing/widget_harness.h"

namespace shell::settings {
namespace {

using testing::NotingServices;

class AboutPageTest : public ::testing::Test {
 protected:
  // The expected texts are English and `ui_language` lives outside the harness, so each test sets
  // it again before it draws anything.
  void SetUp() override {
    l10n::ui_language.store(0);
    ui::set_system_services(h.app(), services);
  }
  // May be called more than once in a test: each call replaces the environment and renders a new
  // `Settings` entity, so a later call shows the page under other conditions. `models` is only
  // pointed to and must outlive the page.
  void show(bool checks_updates, ml::ModelManager* models = nullptr) {
    h.app().set_global(SettingsEnvironment{.display_name = "Orvandel",
                                           .support_address = "help@orvandel.invalid",
                                           .logs_folder = [this] { return std::optional(folder.path() / "data" / "logs"); },
                                           .checks_updates = checks_updates,
                                           .assistant_setup = nullptr,
                                           .models = models,
                                           .project_host_prefixes = {"https://code.example/", "https://models.example/"}});
    view = h.app().new_entity<Settings>(AppPagesSource{}, ui::FocusHandle::make(false));
    // The page is chosen before the first render, so no click through the navigation is needed.
    view.update(h.app(), [](Settings& s, ui::Context<Settings>&) { s.page = {SettingsPage::Kind::About, {}}; });
    h.render(view, {760, 540});
  }

  // Members are destroyed in reverse order: the view's handle goes before the harness that owns
  // its app, and the folder, which the `logs_folder` callback reads through `this`, goes after
  // both.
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
  // The same page again, now for a build that checks: the two rows that were absent above must
  // appear.
  show(true);
  EXPECT_EQ(h.text("check-updates"), "Check Now");
  EXPECT_TRUE(h.find("check-updates-auto"));
}

// The check's answer waits on the main queue while the frame is drawn, so the page shows the
// running check.
TEST_F(AboutPageTest, WhileACheckRunsTheButtonSaysCheckingAndTakesNoClick) {
  int requests = 0;
  // Counts the action that the button sends; this handler starts no check, so the count shows
  // clicks alone.
  ui::on_app_action<::shell::CheckForUpdates>(h.app(), [&](const ::shell::CheckForUpdates&, ui::App&) { ++requests; });
  const update::testing::KeyPair pair;
  // The checker answers at once with a successful outcome that holds no update, so the check ends
  // without a network.
  const ui::Entity<update::Updates> updates = h.app().new_entity<update::Updates>(
      update::testing::checking_environment(pair),
      [](const update::UpdateConfig&, const update::UpdateEnvironment&, const std::atomic<bool>*) {
        return update::CheckOutcome(std::nullopt);
      });
  h.app().set_global(update::UpdatesHandle{updates});
  show(true);
  ASSERT_EQ(h.text("check-updates"), "Check Now");
  // Kept from the idle state, so the dimming is tested as a comparison and not against a fixed
  // opacity.
  const float enabled = h.style("check-updates")->box.opacity;

  updates.update(h.app(), [](update::Updates& u, ui::Context<update::Updates>& cx) { u.start_check(false, cx); });
  h.app().refresh_windows();
  // Draws directly, because running until idle would let the waiting answer in and end the check
  // before the page could show it.
  h.app().draw_windows();
  EXPECT_EQ(h.text("check-updates"), "Checking…");
  EXPECT_LT(h.style("check-updates")->box.opacity, enabled);
  const ui::Bounds button = h.bounds("check-updates");
  const ui::Point centre{button.origin.x + button.size.width / 2, button.origin.y + button.size.height / 2};
  // Press and release are dispatched by hand at the button's centre in one update, while the check
  // is still pending.
  h.app().update([&](ui::App& app) {
    ui::dispatch_mouse_down(h.window(), app, ui::MouseDownEvent{ui::MouseButton::Left, centre, {}, 1});
    ui::dispatch_mouse_up(h.window(), app, ui::MouseUpEvent{ui::MouseButton::Left, centre, {}, 1});
  });
  EXPECT_EQ(requests, 0);

  // The first run delivers the answer; the refresh and the second run then draw the page in its
  // new state.
  h.run_until_idle();
  h.app().refresh_windows();
  h.run_until_idle();
  EXPECT_EQ(h.text("check-updates"), "Check Now") << "the check has ended";
  // The same button must now send the action once, which shows that the zero above came from the
  // running check and not from an unconnected button.
  ui::test::click(h, "check-updates");
  EXPECT_EQ(requests, 1);
}

// One click on the switch of a fresh page must leave the stored setting false.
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
  // Neither `data` nor `logs` exists in the temporary folder beforehand, so the click has to
  // create both levels.
  const std::filesystem::path logs = folder.path() / "data" / "logs";
  ASSERT_TRUE(std::filesystem::is_directory(logs));
  // Masking with `perms::all` keeps special bits out of the comparison; the rest must be exactly
  // 0700, with nothing for group or others.
  EXPECT_EQ(std::filesystem::status(logs).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_all);
  EXPECT_EQ(services->folders, std::vector<std::filesystem::path>{logs});
}

TEST_F(AboutPageTest, OpenFolderDoesNothingWithoutALogsFolder) {
  show(false);
  // Replaced after the page is drawn, so the click must ask the environment anew and not use a
  // folder found while rendering.
  h.app().global<SettingsEnvironment>().logs_folder = [] { return std::optional<std::filesystem::path>(); };
  ui::test::click(h, "open-logs");
  EXPECT_TRUE(services->folders.empty());
}

// The offered models' acknowledgements: a row per distinct project link in the order the links
// first occur, each naming the distinct weights licences of the models that share it.
TEST_F(AboutPageTest, AcknowledgementsNameEachProjectOnceWithItsDistinctLicences) {
  // Builds a model with one small file; only the id, kind, project link and licence matter to the
  // acknowledgements.
  const auto model = [](std::string id, ml::ModelKind kind, std::string project, std::string licence) {
    ml::Model m = ml::testing::model_of(std::move(id), {ml::testing::file_of("m.bin", "m")});
    m.kind = kind;
    m.project = std::move(project);
    m.weights_licence = std::move(licence);
    return m;
  };
  ml::ModelCatalog catalog;
  // Three models share the first link with the licences MIT, Apache-2.0 and MIT, so their single
  // row must read "MIT, Apache-2.0". The last link matches neither of the prefixes set in `show`.
  catalog.model = {model("speech-base", ml::ModelKind::speech, "https://code.example/https://code.example/whisper", "MIT"),
                   model("speech-small", ml::ModelKind::speech, "https://code.example/https://code.example/whisper",
                         "Apache-2.0"),
                   model("speech-best", ml::ModelKind::speech, "https://code.example/https://code.example/whisper", "MIT"),
                   model("translate-de-en", ml::ModelKind::translate, "https://models.example/opus-mt", "CC-BY-4.0"),
                   model("people", ml::ModelKind::people, "https://elsewhere.example/people", "MIT")};
  ml::testing::ScriptedHost host;
  ml::ModelEnvironment environment;
  environment.catalog = &catalog;
  environment.models_dir = folder.path() / "models";
  ml::ModelManager models(host, environment);

  show(false, &models);
  EXPECT_EQ(h.text("about-page-name"), "Orvandel");
  // The catalogue already holds five models, but being in it is not enough: the section appears
  // only once models are listed with the manager.
  EXPECT_EQ(h.text("settings").find("Acknowledgements"), std::string::npos) << "no model is offered";

  for (const ml::Model& m : catalog.model) models.list(m.id);
  show(false, &models);
  // A row's id comes from the first model with that link, so the two later speech models have
  // none.
  ASSERT_TRUE(h.find("ack-speech-base"));
  EXPECT_FALSE(h.find("ack-speech-small")) << "one row per project";
  EXPECT_FALSE(h.find("ack-speech-best"));
  const std::string page = h.text("settings");
  EXPECT_NE(page.find("Acknowledgements"), std::string::npos);
  EXPECT_NE(page.find(std::string(ml::model_description("speech-base").first)), std::string::npos);
  EXPECT_NE(page.find("whisper, MIT, Apache-2.0 licence"), std::string::npos) << page;
  EXPECT_NE(page.find("Translation models"), std::string::npos);
  EXPECT_NE(page.find("opus-mt, CC-BY-4.0 licence"), std::string::npos) << page;
  EXPECT_NE(page.find("https://elsewhere.example/people, MIT licence"), std::string::npos) << "other hosts stay";
  // Lower on the page means a larger y, so these two comparisons check the order of the rows.
  EXPECT_LT(h.bounds("ack-speech-base").origin.y, h.bounds("ack-translate-de-en").origin.y);
  EXPECT_LT(h.bounds("ack-translate-de-en").origin.y, h.bounds("ack-people").origin.y);

  // The label is shortened to "opus-mt", yet the click must open the full link.
  ui::test::click(h, "ack-translate-de-en");
  EXPECT_EQ(services->urls, std::vector<std::string>{"https://models.example/opus-mt"});
}

// A brace that a translation holds besides its placeholders is shown as it stands; it never
// stops the page, the dialog or the language choice from drawing.
TEST(SettingsTexts, AStrayBraceInATranslationStaysInTheText) {
  // A copy of the English texts, so the altered strings stay inside this test.
  l10n::ShellTexts shell = l10n::texts<l10n::ShellTexts>(l10n::Language::en);
  shell.version = "Version {version} }{";
  EXPECT_EQ(version_label(shell), "Version " + std::string(base::kVersion) + " }{");
  shell.same_as_system = "{ Same as system ({language})";
  // Only the start is compared, since the language detected after it depends on the machine.
  EXPECT_TRUE(follow_system_label(shell).starts_with("{ Same as system (")) << follow_system_label(shell);
  EXPECT_EQ(follow_system_label(shell).find("{language}"), std::string::npos);
  l10n::ModelTexts models = l10n::texts<l10n::ModelTexts>(l10n::Language::en);
  models.models_project_licence = "{project}, {licence} licence {";
  const std::vector<std::string_view> licences{"MIT", "Apache-2.0"};
  EXPECT_EQ(project_licence_label(models, "whisper", licences), "whisper, MIT, Apache-2.0 licence {");
}

}  // namespace
}  // namespace shell::settings
