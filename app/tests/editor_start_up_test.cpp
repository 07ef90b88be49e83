/*
 * Runs the application's start-up against a test harness and checks what it leaves behind: the
 * first window, its editor, the opened tabs and any notice. The surroundings it needs, such as the
 * screen size, menus, models and window activation, are passed in as callbacks that only count or
 * record. Files and the demo load in the background, so tests alternate between waiting for posted
 * work and running the main loop before they look at the tabs. The application's identity must be
 * set before any window options are made.
 */
#include "app/editor_start_up.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/application_mode.h"
#include "app/demo_session.h"
#include "app/orvandel_app.h"
#include "app/shell_app.h"
#include "base/testing/file_test_folder.h"
#include "shell/current_editor.h"
#include "shell/main_window.h"
#include "ui/test/harness.h"
#include "ui/test/offscreen.h"
#include "ui/window.h"
#include "widgets/toast.h"

namespace sound_app::app {
namespace {

// The window wants 1440 by 900 with a minimum of 1000 by 620, and each is capped by the screen. On
// 800 by 600 the minimum must shrink too, or the window could not be made small enough to fit.
TEST(FirstWindowTest, TheWindowAndItsMinimumFitThePrimaryScreen) {
  shell::set_app(orvandel_app());
  struct Row {
    ui::Size screen;
    ui::Size size;
    ui::Size minimum;
  };
  const std::vector<Row> rows = {
      {{1920, 1080}, {1440, 900}, {1000, 620}},
      {{1280, 720}, {1280, 720}, {1000, 620}},
      {{1440, 900}, {1440, 900}, {1000, 620}},
      {{800, 600}, {800, 600}, {800, 600}},
  };
  for (const Row& row : rows) {
    const ui::WindowOptions options = first_window_options(row.screen);
    EXPECT_EQ(options.size, row.size) << row.screen.width << "x" << row.screen.height;
    EXPECT_EQ(options.min_size, row.minimum) << row.screen.width << "x" << row.screen.height;
    EXPECT_TRUE(options.centered);
    EXPECT_EQ(options.title, "Orvandel");
  }
}

// The neighbours as counters.
struct CountingNeighbours {
  int menus = 0;
  int models = 0;
  std::vector<ui::WindowHandle> activated;

  // The callbacks hold a pointer to this object, so it must stay in place and outlive the start-up
  // that uses them.
  StartUpNeighbours neighbours() {
    return StartUpNeighbours{
        .primary_screen = [] { return ui::Size{1920, 1080}; },
        .build_menus = [this](ui::App&) { ++menus; },
        .register_local_models = [this](ui::App&) { ++models; },
        .activate = [this](ui::App&, ui::WindowHandle window) { activated.push_back(window); },
    };
  }
};

// Builds a start-up with one recent file and no remembered window. A caller that passes
// open_sender gets a copy of the sending end, to post requests after the start-up; otherwise the
// sender ends with this function.
EditorStartUp start_up_of(std::vector<std::filesystem::path> documents, bool open_demo,
                          std::optional<base::Sender<OpenRequest>>* open_sender = nullptr) {
  auto [sender, receiver] = base::make_channel<OpenRequest>();
  if (open_sender) open_sender->emplace(sender);
  return EditorStartUp{.preferences = {},
                       .recent = {.paths = {"/music/last.wav"}},
                       .window = std::nullopt,
                       .documents = std::move(documents),
                       .open_requests = std::move(receiver),
                       .open_demo = open_demo};
}

class EditorStartUpTest : public base::testing::FileTestFolder {
 protected:
  // Moves the home folder into the test's own folder and clears the data override, so the demo is
  // written there and not in the user's real data folder.
  void SetUp() override {
    shell::set_app(orvandel_app());
    ::setenv("HOME", path("home").c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
  }
};

TEST_F(EditorStartUpTest, TheFirstWindowIsRecordedHandedTheDemoAndActivated) {
  ui::test::Harness h;
  CountingNeighbours counting;
  editor_start_up(start_up_of({}, true), h.app(), counting.neighbours());
  ASSERT_TRUE(h.app().has_global<shell::MainWindow>());
  const auto window = h.app().global<shell::MainWindow>().window;
  ASSERT_TRUE(window);
  // Exactly one window is activated, and it is the one recorded as the main window.
  EXPECT_EQ(counting.activated, std::vector<ui::WindowHandle>{*window});
  EXPECT_EQ(counting.menus, 1);
  EXPECT_EQ(counting.models, 1);
  EXPECT_EQ(h.app().find_window(window->id)->title(), "Orvandel");
  const auto editor = shell::current_editor(h.app());
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->read(h.app()).recent_files.paths, std::vector<std::filesystem::path>{"/music/last.wav"});
  // The demo session is made in the data folder in the background, then opened.
  for (int turn = 0; turn < 200 && editor->read(h.app()).tabs.empty(); ++turn) {
    // Waits for the background work to post its result, then lets the main loop handle it. The 200
    // turns are a limit, so a demo that never opens ends in the failed assertion below instead of
    // looping on.
    h.app().wait_for_posts();
    h.run_until_idle();
  }
  ASSERT_EQ(editor->read(h.app()).tabs.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(path("home") / ".local/share/hu.zorvik.sound/Demo"));
}

// Waits until no background work is left, again for at most 200 turns, and returns the names of
// the open tabs in sorted order.
std::vector<std::string> tab_names(ui::test::Harness& h, const ui::Entity<editor::Editor>& editor) {
  for (int turn = 0; turn < 200 && h.app().background_in_flight() > 0; ++turn) {
    h.app().wait_for_posts();
    h.run_until_idle();
  }
  // One more run handles whatever the last background job posted as it finished.
  h.run_until_idle();
  std::vector<std::string> names;
  for (const auto& tab : editor.read(h.app()).tabs) names.push_back(tab.name);
  // Each opens in the background; the tabs come in the order their files finish loading.
  std::ranges::sort(names);
  return names;
}

TEST_F(EditorStartUpTest, OpenRequestsOpenTheirPathsAndAreDroppedWhileQuitting) {
  for (const char* name : {"first.wav", "second.wav", "late.wav"}) {
    // All three files really exist, late.wav included, so its missing tab later is due to quitting
    // and not to a failed load.
    ASSERT_TRUE(write_demo_wav(path(""), name, demo_chime(), program_demo_writers()));
  }
  ui::test::Harness h;
  CountingNeighbours counting;
  std::optional<base::Sender<OpenRequest>> sender;
  // The document list is empty and the demo is off, so the tabs can come only from the requests
  // sent below.
  editor_start_up(start_up_of({}, false, &sender), h.app(), counting.neighbours());
  const auto editor = shell::current_editor(h.app());
  ASSERT_TRUE(editor);
  ASSERT_TRUE(sender->send({path("first.wav")}));
  ASSERT_TRUE(sender->send({path("second.wav")}));
  EXPECT_EQ(tab_names(h, *editor), (std::vector<std::string>{"first.wav", "second.wav"}));
  h.app().quit();
  // Sending still succeeds after quit, because the channel's receiver is alive. The request is
  // accepted but must open no tab.
  EXPECT_TRUE(sender->send({path("late.wav")}));
  EXPECT_EQ(tab_names(h, *editor), (std::vector<std::string>{"first.wav", "second.wav"}));
}

TEST_F(EditorStartUpTest, AFolderOnTheCommandLineOpensNothingAndSaysWhy) {
  std::filesystem::create_directories(path("Interviews"));
  const std::vector<std::string> given = {path("Interviews")};
  // The views point into the strings of the vector above, which therefore has to live as long as
  // they are used.
  const std::vector<std::string_view> arguments(given.begin(), given.end());
  ui::test::Harness h;
  CountingNeighbours counting;
  // The folder goes through the same step that sorts real command-line arguments, and its refusal
  // must survive until there is a window to show it in.
  editor_start_up(start_up_of(documents_to_open(arguments), false), h.app(), counting.neighbours());
  h.run_until_idle();
  const auto editor = shell::current_editor(h.app());
  ASSERT_TRUE(editor);
  EXPECT_TRUE(editor->read(h.app()).tabs.empty());
  ASSERT_TRUE(h.app().has_global<ui::ToastState>());
  const auto& shown = h.app().global<ui::ToastState>().current;
  ASSERT_TRUE(shown.has_value()) << "the folder is not passed over in silence";
  EXPECT_EQ(shown->message, "“Interviews” is a folder. Open the audio files inside it instead.");
  EXPECT_TRUE(shown->is_error);
}

// A platform whose windows never open.
class WindowlessPlatform final : public ui::Platform {
 public:
  std::expected<std::unique_ptr<ui::PlatformWindow>, ui::Error> open_window(ui::Window&, const ui::WindowOptions&) override {
    return std::unexpected(ui::Error::window_not_found());
  }
  void wake_main() override {}
  void wake_at(ui::Duration) override {}
  // Runs the work at once on the calling thread, so nothing is left pending when the start-up
  // returns.
  void run_background(std::function<void()> work) override { work(); }
  // Text measuring is borrowed from the offscreen platform, so only opening a window fails here.
  ui::TextMeasurer& text_measurer() override { return measuring_.text_measurer(); }
  void quit() override { ++quits; }
  int quits = 0;

 private:
  ui::test::OffscreenPlatform measuring_;
};

TEST_F(EditorStartUpTest, AWindowThatCannotOpenQuitsAndRecordsNothing) {
  auto platform = std::make_unique<WindowlessPlatform>();
  // The application takes ownership of the platform, so a plain pointer is kept to read the quit
  // count. It is valid while the application lives.
  WindowlessPlatform* windowless = platform.get();
  ui::App app(std::move(platform), std::make_shared<ui::FakeClock>());
  CountingNeighbours counting;
  // Both a document and the demo are asked for, to show that neither keeps the application running
  // once the window has failed.
  editor_start_up(start_up_of({"/music/a.wav"}, true), app, counting.neighbours());
  EXPECT_EQ(windowless->quits, 1);
  EXPECT_TRUE(app.is_quitting());
  // Neither global may be left set, since other code finds the window and the editor through them.
  EXPECT_FALSE(app.has_global<shell::MainWindow>());
  EXPECT_FALSE(app.has_global<shell::CurrentEditor>());
  EXPECT_TRUE(counting.activated.empty());
}

}  // namespace
}  // namespace sound_app::app
