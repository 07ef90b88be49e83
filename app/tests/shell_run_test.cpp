/*
 * Runs the start-up with a loader that returns made-up preferences, and with neighbours that
 * record when they were called and what was already in place. The order of the steps is therefore
 * checked through that trace: host before quit guard, theme and keys before updates, preferences
 * before the editor. The other tests look at the language, theme and host left behind, and at a
 * loader that throws. Each start-up gets a new harness, because its results are globals of the
 * application.
 */
#include "app/shell_run.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "actions/action_types.h"
#include "app/orvandel_app.h"
#include "app/orvandel_host.h"
#include "app/shell_app.h"
#include "base/testing/captured_log.h"
#include "base/testing/file_test_folder.h"
#include "prefs/preferences.h"
#include "prefs/preferences_update.h"
#include "shell/app_host.h"
#include "texts/language.h"
#include "ui/input/dispatch.h"
#include "ui/keymap/keymap.h"
#include "ui/kit/theme.h"
#include "ui/test/harness.h"
#include "ui/test/input.h"
#include "widgets/mode.h"
#include "widgets/theme_presets.h"

namespace shell {
namespace {

using sound_app::app::EditorStartUp;
using sound_app::app::OpenRequest;
using sound_app::app::QuitRequest;
using sound_app::app::StartupHandover;
using sound_app::app::StartupLoader;

// Wraps a loader as the hand-over that run expects. Both ends of the quit channel go into it, but
// only the second end of the open channel; the first is dropped on return.
StartupHandover handover_of(std::function<prefs::StartupState()> load, std::vector<std::filesystem::path> documents = {},
                            bool open_demo = false) {
  auto quit = base::make_channel<QuitRequest>();
  auto open = base::make_channel<OpenRequest>();
  return StartupHandover{std::move(documents), StartupLoader(std::move(load)), std::move(quit.first),
                         std::move(quit.second), std::move(open.second), open_demo};
}

prefs::StartupState state_with(prefs::Preferences preferences) {
  prefs::StartupState state;
  state.preferences = preferences;
  return state;
}

// The neighbours as a trace of calls, with what each call found already in place.
struct TracingNeighbours {
  std::vector<std::string> trace;
  // Stays empty until the editor's start-up is called, which tells a step that never ran from one
  // that got empty values.
  std::optional<EditorStartUp> handed_over;
  std::string_view logo;

  // The callbacks hold a pointer to this object, so it must outlive the run and must not be moved
  // in between.
  LaunchNeighbours neighbours() {
    return LaunchNeighbours{
        .install_quit_guard =
            [this](ui::App& app) {
              // The text depends on whether the host is registered, so a changed order shows up as
              // a different trace entry and not only as a different position.
              trace.push_back(app.has_global<AppHostGlobal>() ? "quit guard after the host" : "quit guard");
            },
        .initialize_kit = [this](ui::App&) { trace.push_back("kit"); },
        .keep_brand_logo =
            [this](std::string_view svg) {
              logo = svg;
              trace.push_back("logo");
            },
        .set_up_updates =
            [this](ui::App& app) {
              // Two things must be ready by now: the theme, known by its name, and the key
              // bindings, known by one for Quit.
              const bool themed = ui::kit::active_theme(app).name() == "Orvandel";
              const bool keys = !ui::keymap(app).bindings_for(::shell::Quit()).empty();
              trace.push_back(std::string("updates") + (themed ? ", themed" : "") + (keys ? ", keys bound" : ""));
            },
        .editor_start_up =
            [this](EditorStartUp start, ui::App& app) {
              trace.push_back(app.has_global<prefs::PreferencesGlobal>() ? "editor with preferences" : "editor");
              handed_over.emplace(std::move(start));
            },
    };
  }
};

class ShellRunTest : public base::testing::FileTestFolder {
 protected:
  void SetUp() override {
    base::testing::FileTestFolder::SetUp();
    // Repeating this for each test is harmless, since the first descriptor set in the process
    // stays. HOME points into the test folder and XDG_DATA_HOME is removed, so that a data folder
    // derived from them is not the user's own.
    set_app(sound_app::app::orvandel_app());
    ::setenv("HOME", path("home").c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
  }
};

TEST_F(ShellRunTest, TheStepsRunInOrderAndHandTheStartUpOver) {
  ui::test::Harness h;
  TracingNeighbours tracing;
  prefs::StartupState state = state_with({});
  state.recent = {"/music/last.wav"};
  // Documents from the launch and recent files from the stored state travel separately; the checks
  // below make sure that neither list ends up in the other.
  run(handover_of([state] { return state; }, {"/music/a.wav", "/music/b.wav"}, true), h.app(), tracing.neighbours());
  EXPECT_EQ(tracing.trace, (std::vector<std::string>{"quit guard after the host", "kit", "logo",
                                                     "updates, themed, keys bound", "editor with preferences"}));
  EXPECT_EQ(tracing.logo, sound_app::app::orvandel_app().icon_svg);
  ASSERT_TRUE(tracing.handed_over);
  EXPECT_EQ(tracing.handed_over->documents, (std::vector<std::filesystem::path>{"/music/a.wav", "/music/b.wav"}));
  EXPECT_EQ(tracing.handed_over->recent, (std::vector<std::filesystem::path>{"/music/last.wav"}));
  EXPECT_TRUE(tracing.handed_over->open_demo);
  EXPECT_TRUE(h.app().has_global<prefs::PreferencesAccess>());
  EXPECT_TRUE(h.app().global<AppHostGlobal>().host->home_content().reduce_motion_applies());
}

TEST_F(ShellRunTest, TheLanguageComesFromThePreferenceOrTheSystem) {
  struct Row {
    std::optional<l10n::Language> preference;
    std::uint8_t language;
  };
  // A stored 3 is used as it is, a stored 9 is brought down to 6, and no preference gives what the
  // system's language maps to, which is computed here because it differs between machines.
  const std::vector<Row> rows = {
      {static_cast<l10n::Language>(3), 3},
      {static_cast<l10n::Language>(9), 6},
      {std::nullopt, static_cast<std::uint8_t>(l10n::language_for_preference(l10n::follow_system_language))},
  };
  for (const Row& row : rows) {
    ui::test::Harness h;
    TracingNeighbours tracing;
    prefs::Preferences preferences;
    preferences.language = row.preference;
    run(handover_of([preferences] { return state_with(preferences); }), h.app(), tracing.neighbours());
    // The language is shared by the process and keeps the value of the row before, so each row
    // relies on run storing it anew.
    EXPECT_EQ(l10n::ui_language.load(), row.language) << static_cast<int>(row.language);
  }
}

TEST_F(ShellRunTest, TheThemesAreTheKitsDefaultsUnderTheDisplayNameWithTheApplicationsColours) {
  const auto light = ui::theme_overrides(ui::LIGHT_THEME_OVERRIDES, ui::LIGHT_PRIMARY_COLORS);
  const auto dark = ui::theme_overrides(ui::DARK_THEME_OVERRIDES, ui::DARK_PRIMARY_COLORS);
  // The sizes and the last pair pin down the merged lists: whoever adds an override to either list
  // has to change the number here.
  ASSERT_EQ(light.size(), 13u);
  ASSERT_EQ(dark.size(), 28u);
  EXPECT_EQ(light.back(), (std::pair<std::string_view, std::string_view>{"caret", "#d70a0f"}));
  EXPECT_EQ(dark.back(), (std::pair<std::string_view, std::string_view>{"caret", "#cf3236"}));

  ui::test::Harness h;
  TracingNeighbours tracing;
  prefs::Preferences preferences;
  preferences.appearance = prefs::Appearance::Dark;
  // The advanced preference is what makes the mode 1 at the end of this test.
  preferences.advanced = true;
  run(handover_of([preferences] { return state_with(preferences); }), h.app(), tracing.neighbours());
  EXPECT_EQ(ui::kit::active_theme(h.app()).name(), "Orvandel");
  EXPECT_EQ(ui::kit::theme_mode(h.app()), ui::kit::ThemeMode::Dark);
  EXPECT_EQ(ui::kit::theme_color(h.app(), ui::kit::ThemeColor::Background), ui::rgb(0x1e1e20));
  EXPECT_EQ(ui::mode(h.app()), 1);
}

TEST_F(ShellRunTest, QuitInASecondWindowIsHandledAfterTheUpdateThatRaisedIt) {
  ui::test::Harness h;
  TracingNeighbours tracing;
  run(handover_of([] { return state_with({}); }), h.app(), tracing.neighbours());

  // Takes the host's place and only counts quit requests; the other methods give empty answers.
  // The counter belongs to the test, because the host itself is handed over to a global.
  struct Recorder final : AppHost {
    int* requests;
    explicit Recorder(int* r) : requests(r) {}
    void handle_quit_request(ui::App&) override { ++*requests; }
    bool with_current_editor(ui::App&, const EditorStep&) override { return false; }
    bool uses_documents() const override { return true; }
    bool has_recent_documents(ui::App&) override { return false; }
    void clear_recent_documents(ui::App&) override {}
    std::vector<AppSettingsPage> settings_pages() const override { return {}; }
    std::string_view text(std::size_t) const override { return {}; }
    const AppContent& home_content() const override { return content; }
    std::vector<ui::AnyElement> settings_rows(std::string_view, ui::ViewContext&) override { return {}; }
    // Held as a member because home_content returns a reference, which has to stay valid as long
    // as the host.
    sound_app::app::OrvandelHost content;
  };
  int requests = 0;
  // Set after run, which has registered the real host in the same global.
  h.app().set_global(AppHostGlobal{std::make_shared<Recorder>(&requests)});

  // Opened before the harness renders its own window, so that the key press below reaches the
  // second window and not the first.
  auto first = h.app().open_window(ui::WindowOptions{}, [](ui::ViewContext&) { return ui::AnyElement(ui::div()); });
  ASSERT_TRUE(first);
  h.render([](ui::ViewContext&) { return ui::AnyElement(ui::div().id("second")); });
  std::optional<int> requests_when_the_key_was_handled;
  auto watching = ui::observe_keystrokes(h.app(), [&](const ui::KeystrokeEvent& event, ui::ViewContext&) {
    // Notes the count at the moment the key is reported as handled. The optional stays empty if
    // that never happens, and an empty optional does not equal 0, so the check cannot pass by
    // accident.
    if (event.action_ran) requests_when_the_key_was_handled = requests;
  });
  EXPECT_TRUE(ui::test::press(h, "cmd-q"));
  EXPECT_EQ(requests_when_the_key_was_handled, 0);
  // Still 0 while the key was being handled and 1 after the press: the request waits until the
  // update that raised it is over, and is then delivered once.
  EXPECT_EQ(requests, 1);
}

TEST_F(ShellRunTest, AFailingLoaderLogsStartupFailedAndQuitsWithoutAnyGlobal) {
  ui::test::Harness h;
  TracingNeighbours tracing;
  std::vector<std::string> logged;
  {
    base::testing::CapturedLog capture;
    run(handover_of([]() -> prefs::StartupState { throw std::runtime_error("preferences.json is a folder"); }), h.app(),
        tracing.neighbours());
    logged = capture.lines;
  }
  // The log names the failed step alone, without the exception's text.
  EXPECT_EQ(logged, (std::vector<std::string>{"[ERROR shell::run] startup failed"}));
  EXPECT_TRUE(h.app().is_quitting());
  // Loading comes before everything else, so a failure leaves no half-finished start: not even the
  // quit guard has been installed, no global is set and no window is open.
  EXPECT_TRUE(tracing.trace.empty());
  EXPECT_FALSE(h.app().has_global<AppHostGlobal>());
  EXPECT_FALSE(h.app().has_global<prefs::PreferencesGlobal>());
  EXPECT_TRUE(h.app().windows().empty());
}

}  // namespace
}  // namespace shell
