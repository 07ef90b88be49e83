/*
 * Drives the settings view and the settings window with clicks and actions, then checks what is
 * drawn, what is stored and what reaches the application's host. The first fixture renders the
 * view alone in the harness window; the second opens the real window and finds it again through a
 * global record. Preferences, host and model environment are globals of the test application, so a
 * test sets them first and then calls show(), which builds a new view. Changes that an open view
 * must follow by itself are checked without another show().
 */
#include "shell/settings/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "actions/action_types.h"
#include "ai_connect/session.h"
#include "prefs/preferences.h"
#include "shell/settings/settings_controls.h"
#include "shell/settings/settings_environment.h"
#include "base/testing/temp_folder.h"
#include "speech/tests/model_fixtures.h"
#include "speech/tests/scripted_host.h"
#include "shell/settings/settings_window.h"
#include "shell/tests/settings_fixtures.h"
#include "texts/language.h"
#include "ui/element_id.h"
#include "ui/input/dispatch.h"
#include "ui/kit/theme.h"
#include "ui/test/input.h"
#include "ui/window.h"
#include "widgets/testing/widget_harness.h"

namespace shell::settings {
namespace {

using prefs::Preferences;
using prefs::ShellSettings;

// The settings view alone in the harness window, over installed preferences and, unless a test
// takes them away, the fake application hooks.
class SettingsViewTest : public ::testing::Test {
 protected:
  // The environment variable and the language index belong to the whole process, so both are set
  // anew before each test. The host must be in place before show(), which reads it from the
  // global.
  void SetUp() override {
    ::setenv("LANGUAGE", "en", 1);
    l10n::ui_language.store(0);
    h.app().set_global(AppHostGlobal{host});
    install(Preferences{});
  }
  // Keeps a language set here, such as the "de" of one test, from reaching tests of other fixtures
  // that run later in the same process.
  void TearDown() override { ::unsetenv("LANGUAGE"); }

  // Replaces the preferences as a whole: a field the caller did not set goes back to its default,
  // not to what was installed before.
  void install(const Preferences& preferences) {
    h.app().set_global(prefs::PreferencesGlobal{prefs::share(preferences)});
  }
  // Reads the installed preferences afresh on each call and returns a copy, so a value taken
  // before a click does not change with it.
  ShellSettings stored() { return prefs::installed_preferences(h.app())->shell_settings(); }

  // Builds a new view each time and sets its page before the first frame. With no page given it
  // opens on General. The host is the one in the global at this moment, so a test that swaps it
  // must do so before calling.
  void show(float width = 760, SettingsPage page = {}) {
    const std::shared_ptr<AppHost> hooks = h.app().global<AppHostGlobal>().host;
    // The view gets a function to ask for pages, not a finished list, so the titles can follow a
    // change of language. A null host gives no application pages.
    const auto pages = [hooks](ui::App&) { return hooks ? hooks->settings_pages() : std::vector<AppSettingsPage>{}; };
    view = h.app().new_entity<Settings>(pages, ui::FocusHandle::make(false));
    view.update(h.app(), [&](Settings& settings, ui::Context<Settings>&) { settings.page = std::move(page); });
    h.render(view, {width, 540});
  }
  // Opens a dropdown by its trigger and gives the text of each item.
  std::vector<std::string> menu_items(const std::string& id) {
    // The number of items is not known beforehand: the ids are tried from 0 up, and the first one
    // that is not drawn ends the list. The menu is left open.
    ui::test::click(h, id);
    std::vector<std::string> items;
    for (int i = 0;; ++i) {
      const std::string item = ui::part_id(ui::ElementId("dropdown-menu:" + id), ui::ElementId("item", i)).text();
      if (!h.find(item)) return items;
      items.push_back(h.text(item));
    }
  }
  // The index counts from 0 and includes entries that are not plain values. In the language menu 0
  // follows the system, so Deutsch is 2.
  void choose(const std::string& id, int index) {
    ui::test::click(h, id);
    ui::test::click(h, ui::part_id(ui::ElementId("dropdown-menu:" + id), ui::ElementId("item", index)).text());
  }

  std::shared_ptr<testing::FakeHost> host = std::make_shared<testing::FakeHost>();
  ui::test::WidgetHarness h;
  ui::Entity<Settings> view;
};

TEST_F(SettingsViewTest, NavNarrowsBelow640Pixels) {
  struct Case {
    float width;
    float nav;
    float side_padding;
    std::string general_label;
  };
  // 639 and 640 are the two sides of the switch: 640 already has the wide form. In the narrow form
  // the buttons lose their label, so the text is empty. The rows stay the same in both, 32 high
  // and 34 apart, which leaves a gap of 2.
  for (const Case& c : {Case{639, 52, 16, ""}, Case{640, 200, 32, "General"}, Case{760, 200, 32, "General"}}) {
    show(c.width);
    SCOPED_TRACE(c.width);
    EXPECT_EQ(h.bounds("settings-nav").size.width, c.nav);
    EXPECT_EQ(h.text("settings-General"), c.general_label);
    EXPECT_EQ(h.bounds("settings-page-title").origin.x - h.bounds("settings-body").origin.x, c.side_padding);
    EXPECT_EQ(h.bounds("settings-General").size.height, 32);
    EXPECT_EQ(h.bounds("settings-Appearance").origin.y - h.bounds("settings-General").origin.y, 34);
  }
}

// The title bar is the opaque band, with the title in its centre.
TEST_F(SettingsViewTest, TheTitleBarIsThePlainBandWithTheTitle) {
  show();
  EXPECT_EQ(h.style("title-bar")->box.background.color,
            ui::kit::theme_color(h.app(), ui::kit::ThemeColor::TitleBarBackground));
  EXPECT_EQ(h.text("settings-title"), "Settings");
}

TEST_F(SettingsViewTest, BodyIsAtMost640PixelsWideAndPaddedFromTheTop) {
  // A window 1000 wide leaves 800 beside the 200 pixel navigation, more than the body may take, so
  // the limit decides its width.
  show(1000);
  EXPECT_EQ(h.bounds("settings-body").size.width, kBodyMaxWidth);
  EXPECT_EQ(h.bounds("settings-page-title").origin.y - h.bounds("settings-body").origin.y, 24);
  const auto title = h.style("settings-page-title");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text.weight, 600);
}

TEST_F(SettingsViewTest, NavListsGeneralAppearanceTheAppsPagesAndAboutInOrder) {
  show();
  const std::vector<std::string> ids{"settings-General", "settings-Appearance", "settings-Audio", "settings-Editing",
                                     "settings-About"};
  // Compares each button with the one above it, which proves the whole order without fixing any
  // position.
  for (std::size_t i = 1; i < ids.size(); ++i) {
    EXPECT_LT(h.bounds(ids[i - 1]).origin.y, h.bounds(ids[i]).origin.y) << ids[i];
  }
  // The fixture installs neither an AI session nor a model environment, so these two pages have no
  // button.
  EXPECT_FALSE(h.find("settings-AiConnect"));
  EXPECT_FALSE(h.find("settings-Models"));
  // Weight 500 marks the page being shown, which is General here.
  EXPECT_EQ(h.style("settings-General")->text.weight, 500);
  EXPECT_NE(h.style("settings-Audio")->text.weight, 500);
}

TEST_F(SettingsViewTest, TheModelsPageListsTheOfferedModelsOnlyWhileThereAreAny) {
  ml::Model speech = ml::testing::model_of("speech-base", {ml::testing::file_of("ggml-base.bin", "speech")});
  speech.kind = ml::ModelKind::speech;
  ml::Model runtime = ml::testing::model_of("runtime", {ml::testing::file_of("r.bin", "rr")});
  runtime.kind = ml::ModelKind::runtime;
  ml::ModelCatalog catalog;
  catalog.model = {speech, runtime};
  base::testing::TempFolder folder;
  ml::testing::ScriptedHost model_host;
  ml::ModelEnvironment model_environment;
  model_environment.catalog = &catalog;
  model_environment.models_dir = folder.path();
  ml::ModelManager models(model_host, model_environment);
  SettingsEnvironment environment;
  // The global holds a plain pointer to the manager, and the manager's environment one to the
  // catalog, so these locals have to live as long as the test draws.
  environment.models = &models;
  h.app().set_global(std::move(environment));
  show();
  // A catalog alone does not bring the page; its models must first be listed with the manager, as
  // happens next.
  EXPECT_FALSE(h.find("settings-Models")) << "nothing offered yet";

  models.list("speech-base");
  models.list("runtime");
  // With its file on disk the runtime counts as downloaded, so its row offers to delete it and not
  // to download it.
  ml::testing::put_file(folder.path(), runtime, runtime.file.front(), "rr");
  show();
  EXPECT_GT(h.bounds("settings-Models").origin.y, h.bounds("settings-Editing").origin.y);
  EXPECT_LT(h.bounds("settings-Models").origin.y, h.bounds("settings-About").origin.y);
  ui::test::click(h, "settings-Models");
  EXPECT_EQ(h.text("settings-page-title"), "On-device models");
  EXPECT_TRUE(h.find("models-gpu")) << "a speech model is offered";
  ASSERT_TRUE(h.find("model-delete-runtime"));
  ui::test::click(h, "model-delete-runtime");
  // Draws the page again after the deletion, so that the row can change to its download button.
  h.window().refresh();
  h.run_until_idle();
  EXPECT_TRUE(h.find("model-download-runtime")) << "the library button deleted the model";
}

TEST_F(SettingsViewTest, ANavButtonShowsItsPageWithTheAppsRows) {
  show();
  ui::test::click(h, "settings-Audio");
  EXPECT_EQ(view.read(h.app()).page, SettingsPage::app("Audio"));
  EXPECT_EQ(h.text("settings-page-title"), "Audio");
  // The fake host answers with a placeholder named after the page it was asked for, so this id
  // shows that the view passed the right key.
  EXPECT_TRUE(h.find("app-rows-Audio"));
  ui::test::click(h, "settings-Appearance");
  EXPECT_EQ(h.text("settings-page-title"), "Appearance");
  EXPECT_TRUE(h.find("appearance-Dark"));
}

TEST_F(SettingsViewTest, WithoutHooksGeneralHoldsOnlyLanguageAndAppearanceOnlyTheColourScheme) {
  // The global stays but holds a null host, because show() reads it in any case.
  h.app().set_global(AppHostGlobal{});
  show();
  EXPECT_TRUE(h.find("language"));
  for (const char* absent : {"on-launch", "recent-limit", "clear-recent-list", "setting-mode", "show-guides",
                             "replay-tour", "settings-Audio"}) {
    EXPECT_FALSE(h.find(absent)) << absent;
  }
  show(760, {SettingsPage::Kind::Appearance, {}});
  EXPECT_TRUE(h.find("appearance-System"));
  EXPECT_FALSE(h.find("reduce-motion"));
}

TEST_F(SettingsViewTest, GuidanceBringsTheSecondCardAndReduceMotion) {
  host->content.guidance = false;
  show();
  EXPECT_FALSE(h.find("setting-mode"));
  // The flag is a plain field and tells nobody of a change, so a new view is needed to see it.
  host->content.guidance = true;
  show();
  EXPECT_TRUE(h.find("setting-mode"));
  EXPECT_TRUE(h.find("show-guides"));
  EXPECT_TRUE(h.find("replay-tour"));
  show(760, {SettingsPage::Kind::Appearance, {}});
  EXPECT_TRUE(h.find("reduce-motion"));
}

TEST_F(SettingsViewTest, FollowingTheSystemNamesTheDetectedLanguageAndIsChecked) {
  ::setenv("LANGUAGE", "de", 1);
  // The interface language is still English, so the label is English while the detected language
  // appears under its own name. The menu has eight items, the system entry and seven languages,
  // and the tick is part of the item's text.
  show();
  EXPECT_EQ(h.text("language"), "Same as system (Deutsch)");
  const std::vector<std::string> items = menu_items("language");
  ASSERT_EQ(items.size(), 8U);
  EXPECT_EQ(items[0], "\u2713Same as system (Deutsch)");
  EXPECT_EQ(items[2], "Deutsch");
  EXPECT_EQ(items[7], "Română");
}

TEST_F(SettingsViewTest, RecentLimitTriggerShowsTheStoredChoiceOrNothing) {
  struct Case {
    std::uint64_t limit;
    std::string trigger;
    int checked;  // -1: none
  };
  // 10 and 0 are offered choices, at places 2 and 0. 7 is not among them: the trigger stays empty
  // and no item is ticked, and the view does not fall back to the nearest choice.
  for (const Case& c : {Case{10, "10", 2}, Case{0, "Don\u2019t keep", 0}, Case{7, "", -1}}) {
    SCOPED_TRACE(c.limit);
    Preferences preferences;
    preferences.recent_limit = c.limit;
    install(preferences);
    show();
    EXPECT_EQ(h.text("recent-limit"), c.trigger);
    const std::vector<std::string> items = menu_items("recent-limit");
    ASSERT_EQ(items.size(), 5U);
    // Every item is compared, so a second tick would fail as well as a missing one.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(items[i].starts_with("\u2713"), i == c.checked) << items[i];
  }
}

TEST_F(SettingsViewTest, ClearIsDisabledWithoutRecentDocumentsAndClearsThemOtherwise) {
  host->recent.clear();
  show();
  // The button is drawn but disabled, so the click must not reach the host. The count tells this
  // apart from clearing a list that is already empty.
  ui::test::click(h, "clear-recent-list");
  EXPECT_EQ(host->cleared, 0);
  host->recent = {"/tmp/b.wav"};
  show();
  ui::test::click(h, "clear-recent-list");
  EXPECT_EQ(host->cleared, 1);
}

TEST_F(SettingsViewTest, ControlsChangeOneFieldEach) {
  // Both fields start as true: replaying the tour has to clear the first and leave the second
  // alone.
  Preferences preferences;
  preferences.welcomed = true;
  preferences.reduce_motion = true;
  install(preferences);
  show();
  ui::test::click(h, "replay-tour");
  // From here this copy is changed by one field before each comparison, and the whole structure is
  // compared. A control that also touched another field would fail, and so would one that undid an
  // earlier step.
  ShellSettings expected = prefs::installed_preferences(h.app())->shell_settings();
  EXPECT_FALSE(expected.welcomed);
  EXPECT_TRUE(expected.reduce_motion);

  const ui::Bounds mode = h.bounds("setting-mode");
  // The modes share one control under one id, so the press is aimed at three quarters of its
  // width, in the right half, to hit Advanced.
  const ui::Point advanced{mode.origin.x + mode.size.width * 0.75F, mode.origin.y + mode.size.height / 2};
  ui::test::mouse_down(h, advanced);
  ui::test::mouse_up(h, advanced);
  expected.mode = prefs::Mode::Advanced;
  EXPECT_EQ(stored(), expected);

  ui::test::click(h, "show-guides");
  expected.show_guides = false;
  EXPECT_EQ(stored(), expected);

  choose("on-launch", 1);
  expected.on_launch = prefs::OnLaunch::LastDocument;
  EXPECT_EQ(stored(), expected);

  choose("recent-limit", 4);
  expected.recent_limit = 20;
  EXPECT_EQ(stored(), expected);

  // Following the system is already the stored choice, so picking it again changes nothing.
  choose("language", 0);
  EXPECT_EQ(stored(), expected);
  choose("language", 3);
  expected.language = l10n::Language::fr;
  EXPECT_EQ(stored(), expected);
  // The application's fields stay as they were.
  EXPECT_EQ(Preferences::current(h.app()).sample_rate, 48000U);
}

TEST_F(SettingsViewTest, DeutschRelabelsTheOpenWindowAndItsTitle) {
  show();
  choose("language", 2);
  // The new labels and the window title come with the work still waiting after the click. There is
  // no second show(), so the view that is already open has to relabel itself.
  h.run_until_idle();
  EXPECT_EQ(stored().language, l10n::Language::de);
  EXPECT_EQ(h.text("settings-page-title"), "Allgemein");
  EXPECT_EQ(h.window().title(), "Einstellungen");
  // The application's pages too, though the view was made while English was current.
  EXPECT_EQ(h.text("settings-Editing"), "Bearbeitung");
}

TEST_F(SettingsViewTest, AppearanceOptionsStoreTheChoiceAndMarkTheSelectedOne) {
  show(760, {SettingsPage::Kind::Appearance, {}});
  // The shadow marks the selected option. It is checked on both options before and after the
  // click, so the mark has to move and not just appear a second time.
  EXPECT_EQ(h.style("appearance-System")->box.shadows, std::vector<ui::BoxShadow>{selected_option_shadow()});
  EXPECT_TRUE(h.style("appearance-Dark")->box.shadows.empty());
  ui::test::click(h, "appearance-Dark");
  h.run_until_idle();
  EXPECT_EQ(stored().appearance, prefs::Appearance::Dark);
  EXPECT_EQ(ui::kit::theme_mode(h.app()), ui::kit::ThemeMode::Dark);
  EXPECT_TRUE(h.style("appearance-System")->box.shadows.empty());
  EXPECT_EQ(h.style("appearance-Dark")->box.shadows.size(), 1U);
}

TEST_F(SettingsViewTest, CloseDocumentClosesTheSettingsWindow) {
  show();
  // The id is taken while the window exists; after the close it can still be looked up, and
  // finding nothing is the proof.
  const ui::WindowId id = h.window().id();
  ui::dispatch_action(h.window(), h.app(), ::shell::CloseDocument{});
  h.run_until_idle();
  EXPECT_EQ(h.app().find_window(id), nullptr);
}

// The window itself, opened through the app-wide record.
class SettingsWindowTest : public SettingsViewTest {
 protected:
  std::size_t window_count() { return h.app().windows().size(); }
  // Null in two cases: no settings window was ever opened, or the one in the record has closed.
  // The record itself may outlive its window.
  ui::Window* settings_window() {
    return h.app().has_global<SettingsWindow>() ? h.app().find_window(h.app().global<SettingsWindow>().window.id)
                                                : nullptr;
  }
  // The record does not keep the view alive. If it has gone, the result is a page that no test
  // expects, so a comparison fails cleanly. The record must exist, so open the window first.
  SettingsPage current_page() {
    const auto open = h.app().global<SettingsWindow>().view.upgrade();
    return open ? open->read(h.app()).page : SettingsPage{SettingsPage::Kind::About, "gone"};
  }
};

TEST_F(SettingsWindowTest, OpensOnceAt760By540AndASecondOpenKeepsItsPage) {
  const ui::WindowOptions options = settings_window_options();
  EXPECT_EQ(options.size, (ui::Size{760, 540}));
  EXPECT_TRUE(options.centered);
  EXPECT_EQ(options.min_size, (ui::Size{480, 400}));
  EXPECT_EQ(options.title, "Settings");
  EXPECT_TRUE(options.transparent_title_bar);
  EXPECT_EQ(options.window_buttons_position, (ui::Point{18, 17}));

  // The harness has a window of its own, so the count is compared with the one before.
  const std::size_t before = window_count();
  open_settings_window(h.app());
  h.run_until_idle();
  ASSERT_NE(settings_window(), nullptr);
  EXPECT_EQ(window_count(), before + 1);
  EXPECT_EQ(current_page(), SettingsPage{});
  // Leaves the default page first; otherwise a second open that reset the page would go unnoticed.
  show_settings(SettingsPage::app("Editing"), h.app());
  open_settings_window(h.app());
  h.run_until_idle();
  EXPECT_EQ(window_count(), before + 1);
  EXPECT_EQ(current_page(), SettingsPage::app("Editing"));
  EXPECT_EQ(settings_window()->title(), "Settings");
}

TEST_F(SettingsWindowTest, AfterACloseShowingAPageOpensANewWindowAtThatPage) {
  open_settings_window(h.app());
  h.run_until_idle();
  // The old window is left on About, so Audio in the new one can come neither from the old page
  // nor from the default.
  show_settings({SettingsPage::Kind::About, {}}, h.app());
  settings_window()->close();
  h.run_until_idle();
  EXPECT_EQ(settings_window(), nullptr);
  show_settings(SettingsPage::app("Audio"), h.app());
  h.run_until_idle();
  ASSERT_NE(settings_window(), nullptr);
  EXPECT_EQ(current_page(), SettingsPage::app("Audio"));
  EXPECT_EQ(settings_window()->viewport_size(), (ui::Size{760, 540}));
}

TEST_F(SettingsWindowTest, ThePreferencesRedrawTheWindow) {
  open_settings_window(h.app());
  h.run_until_idle();
  // Counted after the window has settled. How many frames a change takes is not fixed, so the test
  // asks for more and not for a number.
  const std::uint64_t frames = settings_window()->frame_count();
  Preferences changed;
  changed.recent_limit = 15;
  install(changed);
  h.run_until_idle();
  EXPECT_GT(settings_window()->frame_count(), frames);
}

TEST_F(SettingsWindowTest, ASessionMadeAfterTheWindowOpenedGivesNoRedraws) {
  open_settings_window(h.app());
  h.run_until_idle();
  // The window is already open, so it does not watch this session. The run until idle that follows
  // lets any drawing caused by the installation finish before frames are counted.
  ai::InstalledAiSession later =
      ai::install_ai_session(h.app(), nullptr, {"zorvik-sound", "Orvandel", "hu.zorvik.sound", "1.2.1"});
  h.run_until_idle();
  const std::uint64_t frames = settings_window()->frame_count();
  later.session.update(h.app(), [](ai::Session&, ui::Context<ai::Session>& cx) { cx.notify(); });
  h.run_until_idle();
  EXPECT_EQ(settings_window()->frame_count(), frames);

  settings_window()->close();
  h.run_until_idle();
  // A window opened now finds the session in place and watches it, so the same notification does
  // lead to a new frame.
  open_settings_window(h.app());
  h.run_until_idle();
  const std::uint64_t reopened = settings_window()->frame_count();
  later.session.update(h.app(), [](ai::Session&, ui::Context<ai::Session>& cx) { cx.notify(); });
  h.run_until_idle();
  EXPECT_GT(settings_window()->frame_count(), reopened);
}

}  // namespace
}  // namespace shell::settings
