// A take recorded from the start screen of the launched program, without audio devices: Ctrl+R
// records into a new document that shows while the take runs, a take that cannot start leaves
// the start screen as it was, and a quit during the take ends it as that document without asking
// about anything.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "app/tests/launched_editor.h"
#include "engine/play/tests/play_doubles.h"

namespace sound_app::app {
namespace {

using editor::play::testing::ScopedEnvironment;

class StartScreenTake : public testing::LaunchedEditor {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(temporary);
    LaunchedEditor::SetUp();
    testing::click_element(h, *window, "welcome-skip");
  }
  // The take running now; empty when none records.
  std::filesystem::path take() { return editor().play.take ? editor().play.take->path : std::filesystem::path(); }
  // Half a second of the take, which hears silence without a device.
  void record_a_while() {
    for (int tick = 0; tick < 13; ++tick) h.advance(std::chrono::milliseconds(40));
  }
  // Lets the take's reading back in the background come home.
  void settle() {
    for (int turn = 0; turn < 200 && h.app().background_in_flight() > 0; ++turn) {
      h.app().wait_for_posts();
      h.run_until_idle();
    }
    h.run_until_idle();
  }
  bool shows(std::string_view id) { return window->frame() && window->frame()->find(id) != nullptr; }

  const std::filesystem::path temporary = path("tmp");
  ScopedEnvironment no_audio{"SOUND_NO_AUDIO", "1"};
  ScopedEnvironment temporary_folder{"TMPDIR", temporary.c_str()};
};

TEST_F(StartScreenTake, CtrlRRecordsIntoANewDocumentThatShowsWhileTheTakeRuns) {
  // A takes folder that others may read is not this run's own: the take cannot start.
  const std::filesystem::path takes = temporary / ("sound-recordings-" + std::to_string(::getpid()));
  ASSERT_EQ(::mkdir(takes.c_str(), 0755), 0);
  ASSERT_EQ(::chmod(takes.c_str(), 0755), 0);
  EXPECT_TRUE(press_keys("cmd-r"));
  EXPECT_EQ(take(), std::filesystem::path());
  EXPECT_EQ(notice(), "Recording could not start.");
  EXPECT_TRUE(editor().tabs.empty()) << "no empty document stays behind";
  EXPECT_EQ(editor().tab_in_view(), nullptr);

  ASSERT_EQ(::chmod(takes.c_str(), 0700), 0);
  EXPECT_TRUE(press_keys("cmd-r"));
  const std::filesystem::path recording = take();
  ASSERT_NE(recording, std::filesystem::path()) << notice();
  ASSERT_NE(editor().tab_in_view(), nullptr) << "the take shows in a document";
  EXPECT_EQ(tab().name, "Recording");
  EXPECT_EQ(tab().path, std::nullopt);
  EXPECT_TRUE(shows("recording")) << "the transport reads out the take";
  EXPECT_TRUE(shows("record-mark"));

  record_a_while();
  EXPECT_TRUE(press_keys("cmd-r"));
  EXPECT_EQ(take(), std::filesystem::path());
  settle();
  ASSERT_EQ(editor().tabs.size(), 1u) << "the take fills the document it recorded into";
  EXPECT_EQ(tab().path, recording);
  EXPECT_EQ(tab().name, recording.filename().string());
}

TEST_F(StartScreenTake, AQuitDuringTheTakeEndsItAsItsDocumentAndAsksNothing) {
  EXPECT_TRUE(press_keys("cmd-r"));
  const std::filesystem::path recording = take();
  ASSERT_NE(recording, std::filesystem::path()) << notice();
  record_a_while();

  choose("Orvandel", "Quit Orvandel");
  EXPECT_TRUE(h.app().is_quitting());
  EXPECT_TRUE(panels->prompts.empty()) << panels->prompts.front().message;
  EXPECT_EQ(take(), std::filesystem::path());
  ASSERT_EQ(editor().tabs.size(), 1u);
  EXPECT_EQ(editor().tabs[0].path, recording) << "the take became its document before the quit: " << notice();
  EXPECT_TRUE(std::filesystem::is_regular_file(recording));
}

}  // namespace
}  // namespace sound_app::app
