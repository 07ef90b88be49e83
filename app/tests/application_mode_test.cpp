/*
 * Drives the start of the application with a fake framework and recording steps, so that the order
 * of calls can be compared with one list that both write to. The framework runs the launch
 * callback at once and then plays the system's request to open files, which the test reads back
 * from the handover's channel. Further tests cover the choice of documents from the command line
 * and the loader, whose result is fetched with a join.
 */
#include "app/application_mode.h"

#include <gtest/gtest.h>

#include <optional>

#include "app/orvandel_app.h"
#include "app/shell_app.h"
#include "base/testing/file_test_folder.h"
#include "ui/test/harness.h"

namespace sound_app::app {
namespace {

// Records the calls it gets, runs `launched` at once on an offscreen app and hands the handler
// the addresses of a file the system asks to open, of a web page and of a name with a control
// character.
class FakeFramework final : public ApplicationFramework {
 public:
  // The list is kept by reference, so it has to outlive the framework; the test declares it first
  // for that reason.
  explicit FakeFramework(std::vector<std::string>& calls) : calls_(calls) {}
  void create_application() override { calls_.push_back("create_application"); }
  void set_open_files_handler(std::function<void(std::vector<std::string>)> handler) override {
    calls_.push_back("set_open_files_handler");
    handler_ = std::move(handler);
  }
  void run(std::function<void(ui::App&)> launched) override {
    calls_.push_back("run");
    launched(harness_.app());
    // The handler is called after `launched`, so the request comes when the launch already has its
    // handover. It must have been set before `run`, as calling an empty std::function throws. The
    // `%20` is decoded to a space, which gives "/music/dropped here.wav", and `%01` stands for a
    // control character.
    handler_({"file:///music/dropped%20here.wav", "https://example.com/a.wav", "file:///music/a%01b.wav"});
  }

 private:
  std::vector<std::string>& calls_;
  std::function<void(std::vector<std::string>)> handler_;
  ui::test::Harness harness_;
};

// What the launch was handed.
struct Launched {
  // Empty until the launch step runs, which lets the test tell a launch that never came from one
  // with an empty handover.
  std::optional<StartupHandover> handover;
};

// The steps hold references to `calls` and `launched`, so both must live as long as the steps do.
// `load` is passed on without a record, and so the expected list has no entry for it.
ApplicationSteps recording_steps(std::vector<std::string>& calls, Launched& launched,
                                 std::function<shell::prefs::StartupState()> load) {
  return ApplicationSteps{
      .set_app = [&calls] { calls.push_back("set_app"); shell::set_app(orvandel_app()); },
      .read_log_level = [&calls] { calls.push_back("read_log_level"); return base::log::Level::Info; },
      .start_logging = [&calls](base::log::Level level) {
        // Info gets an entry of its own, which shows that the level returned by `read_log_level`
        // is the one handed to `start_logging`.
        calls.push_back(level == base::log::Level::Info ? "start_logging info" : "start_logging");
      },
      .install_panic_note = [&calls] { calls.push_back("install_panic_note"); },
      .load_app_state_files = std::move(load),
      .launch =
          [&calls, &launched](StartupHandover handover, ui::App&) {
            calls.push_back("launch");
            launched.handover.emplace(std::move(handover));
          },
  };
}

class ApplicationModeTest : public base::testing::FileTestFolder {};

TEST_F(ApplicationModeTest, StepsRunInOrderAndTheLaunchGetsWhatMainMade) {
  std::vector<std::string> calls;
  Launched launched;
  FakeFramework framework(calls);
  // The file has to exist, because paths that lead nowhere are dropped from the documents.
  write_text(path("a.wav"), "a");
  const std::vector<std::string> given = {path("a.wav"), "--demo"};
  // The views point into the strings of `given`, which therefore has to stay alive and unchanged.
  const std::vector<std::string_view> arguments(given.begin(), given.end());
  const int status = run_application_mode(
      arguments, framework, recording_steps(calls, launched, [] { return shell::prefs::StartupState{}; }));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"set_app", "read_log_level", "start_logging info",
                                             "install_panic_note", "create_application",
                                             "set_open_files_handler", "run", "launch"}));
  ASSERT_TRUE(launched.handover);
  EXPECT_EQ(launched.handover->documents, std::vector<std::filesystem::path>{path("a.wav")});
  EXPECT_TRUE(launched.handover->open_demo);
  EXPECT_TRUE(launched.handover->loader.join());
  // The file the system asked to open after the launch waits on the open-request channel, alone.
  EXPECT_EQ(launched.handover->open_receiver.try_receive(), OpenRequest{"/music/dropped here.wav"});
}

class DocumentsToOpenTest : public base::testing::FileTestFolder {};

// Five arguments go in and three come out: the missing path and `--demo` are dropped. A text file
// is kept, so the extension does not decide, and the link stays under its own path and is not
// replaced by its target `b.wav`.
TEST_F(DocumentsToOpenTest, OnlyExistingRegularFilesAndFoldersAreKeptInOrder) {
  write_text(path("notes.txt"), "notes");
  write_text(path("b.wav"), "b");
  std::filesystem::create_directory(path("some-folder"));
  std::filesystem::create_symlink(path("b.wav"), path("link.wav"));
  const std::vector<std::string> given = {path("notes.txt"), path("missing.wav"), path("some-folder"),
                                          "--demo", path("link.wav")};
  const std::vector<std::string_view> arguments(given.begin(), given.end());
  EXPECT_EQ(documents_to_open(arguments),
            (std::vector<std::filesystem::path>{path("notes.txt"), path("some-folder"), path("link.wav")}));
}

TEST(StartupLoaderTest, TheLoadedWindowPlacementReachesTheJoin) {
  StartupLoader loader([] {
    shell::prefs::StartupState state;
    state.window = shell::prefs::WindowState{1, 2, 800, 600, true};
    return state;
  });
  const auto joined = loader.join();
  ASSERT_TRUE(joined);
  EXPECT_EQ(joined->window, (shell::prefs::WindowState{1, 2, 800, 600, true}));
  // Loading with std::nullopt yields a state without a window placement, not one filled with
  // zeros.
  EXPECT_EQ(shell::prefs::load_app_state_files(std::nullopt).window, std::nullopt);
}

}  // namespace
}  // namespace sound_app::app
