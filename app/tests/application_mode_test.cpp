#include "app/application_mode.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/orvandel_app.h"
#include "app/shell_app.h"
#include "base/testing/captured_log.h"
#include "base/testing/file_test_folder.h"

namespace sound_app::app {
namespace {

// Records the calls it gets, runs `launched` at once and hands one file the
// system asks to open to the handler.
class FakeFramework final : public ApplicationFramework {
 public:
  explicit FakeFramework(std::vector<std::string>& calls) : calls_(calls) {}
  void create_application() override { calls_.push_back("create_application"); }
  void set_open_files_handler(std::function<void(std::vector<std::string>)> handler) override {
    calls_.push_back("set_open_files_handler");
    handler_ = std::move(handler);
  }
  void run(std::function<void()> launched) override {
    calls_.push_back("run");
    launched();
    handler_({"/music/dropped.wav"});
  }
  void open_window(std::string_view title) override { calls_.push_back("open_window " + std::string(title)); }

 private:
  std::vector<std::string>& calls_;
  std::function<void(std::vector<std::string>)> handler_;
};

ApplicationSteps recording_steps(std::vector<std::string>& calls, std::function<shell::prefs::StartupState()> load) {
  return ApplicationSteps{
      .set_app = [&calls] { calls.push_back("set_app"); shell::set_app(orvandel_app()); },
      .read_log_level = [&calls] { calls.push_back("read_log_level"); return base::log::Level::Info; },
      .start_logging = [&calls](base::log::Level level) {
        calls.push_back(level == base::log::Level::Info ? "start_logging info" : "start_logging");
      },
      .install_panic_note = [&calls] { calls.push_back("install_panic_note"); },
      .load_app_state_files = std::move(load),
  };
}

TEST(ApplicationModeTest, StepsRunInOrderAndTheHostOpensTheWindowAfterJoiningTheLoader) {
  std::vector<std::string> calls;
  bool loaded = false;
  FakeFramework framework(calls);
  const int status = run_application_mode(
      {}, framework, recording_steps(calls, [&loaded] { loaded = true; return shell::prefs::StartupState{}; }));
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(calls, (std::vector<std::string>{"set_app", "read_log_level", "start_logging info",
                                             "install_panic_note", "create_application",
                                             "set_open_files_handler", "run", "open_window Orvandel"}));
}

TEST(ApplicationModeTest, AFailingLoaderIsLoggedAndStartUpGoesOn) {
  std::vector<std::string> calls;
  FakeFramework framework(calls);
  std::vector<std::string> logged;
  {
    base::testing::CapturedLog capture;
    run_application_mode({}, framework, recording_steps(calls, []() -> shell::prefs::StartupState {
                           throw std::runtime_error("preferences.json is a folder");
                         }));
    logged = capture.lines;
  }
  EXPECT_EQ(calls.back(), "open_window Orvandel");
  EXPECT_EQ(logged, (std::vector<std::string>{
                                "[ERROR shell::run] the start-up files could not be read: "
                                "preferences.json is a folder"}));
}

class DocumentsToOpenTest : public base::testing::FileTestFolder {};

TEST_F(DocumentsToOpenTest, OnlyExistingRegularFilesAreKeptInOrder) {
  write_text(path("notes.txt"), "notes");
  write_text(path("b.wav"), "b");
  std::filesystem::create_directory(path("some-folder"));
  std::filesystem::create_symlink(path("b.wav"), path("link.wav"));
  const std::vector<std::string> given = {path("notes.txt"), path("missing.wav"), path("some-folder"),
                                          "--demo", path("link.wav")};
  const std::vector<std::string_view> arguments(given.begin(), given.end());
  EXPECT_EQ(documents_to_open(arguments),
            (std::vector<std::filesystem::path>{path("notes.txt"), path("link.wav")}));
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
  EXPECT_EQ(shell::prefs::load_app_state_files(std::nullopt).window, std::nullopt);
}

}  // namespace
}  // namespace sound_app::app
