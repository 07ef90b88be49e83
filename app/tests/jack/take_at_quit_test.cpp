// A take that records when the window closes or the app quits, in the launched application
// through a JACK server on its dummy driver: the take is finished before anything else, its file
// is whole (sox reads exactly the frames the writer counted), a session's take is unsaved work
// that the close review asks about, and a quit without a review keeps it for recovery.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/quit_guard.h"
#include "app/tests/in_process_launch.h"
#include "base/testing/file_test_folder.h"
#include "base/testing/peer_tool.h"
#include "document/journal/journal.h"
#include "editor/tests/editor_doubles.h"
#include "engine/device_key.h"
#include "engine/tests/jack_server.h"
#include "engine/tests/take_frames.h"
#include "prefs/preferences.h"
#include "shell/current_editor.h"
#include "shell/main_window.h"

namespace sound_app::app {
namespace {

using namespace std::chrono_literals;
using editor::Editor;
using editor::EditorContext;

class TakeAtQuit : public base::testing::FileTestFolder {
 protected:
  void SetUp() override {
    ORV_REQUIRE_PEER_TOOL("jackd");
    ORV_REQUIRE_PEER_TOOL("sox");
    ASSERT_TRUE(engine::testing::use_no_alsa_device()) << "ORV_SOURCE_DIR is not set";
    ::unsetenv("SOUND_NO_AUDIO");
    server_.emplace();
    ASSERT_TRUE(server_->started());
    // Waits until PortAudio sees the server; the app then opens PortAudio of its own.
    const std::optional<std::string> jack = engine::testing::open_jack_library().device_id;
    ASSERT_EQ(jack, "jack:system");

    testing::launch_in_process(h, path("home"));
    ui::set_panels(h.app(), panels);
    shell::prefs::Preferences preferences;
    preferences.output = engine::device_key(*jack);
    preferences.input = engine::device_key(*jack);
    h.app().set_global(shell::prefs::PreferencesGlobal{shell::prefs::share(preferences)});
    h.run_until_idle();
  }

  ui::Window* main_window() { return h.app().find_window(h.app().global<shell::MainWindow>().window->id); }
  template <class Body>
  auto in_editor(Body body) {
    return shell::current_editor(h.app())->update(h.app(), body);
  }
  // The launched editor; none once its window has gone.
  const Editor* editor() {
    const auto current = shell::current_editor(h.app());
    return current ? &current->read(h.app()) : nullptr;
  }
  void open_session() {
    in_editor([](Editor& e, EditorContext& cx) { e.open_tab(editor::testing::session_tab(1), std::nullopt, cx); });
    h.run_until_idle();
  }
  // Starts a take and lets the app run in real time until a second of it is captured; the path
  // of its file.
  std::filesystem::path record_a_second() {
    in_editor([](Editor& e, EditorContext& cx) { e.record(cx); });
    if (!editor()->play.take) return {};
    const std::filesystem::path take = editor()->play.take->path;
    for (auto waited = 0ms; waited < 10s && editor()->play.take && editor()->play.take->envelope.size() < 25;
         waited += 40ms) {
      std::this_thread::sleep_for(40ms);
      h.advance(40ms);
      h.run_until_idle();
    }
    return take;
  }
  // The take is finished and whole: its header counts more than nothing, `frames` when given
  // (what the editor was told the writer wrote), what the file holds and what sox reads.
  void expect_whole(const std::filesystem::path& take, std::optional<std::uint64_t> frames = std::nullopt) {
    ASSERT_NE(editor(), nullptr);
    EXPECT_FALSE(editor()->play.take.has_value()) << "the take still records";
    const auto held = engine::testing::take_frames(take);
    ASSERT_TRUE(held.has_value()) << take;
    EXPECT_GT(held->counted, 0u);
    if (frames) {
      EXPECT_EQ(held->counted, *frames);
    }
    EXPECT_EQ(held->held, held->counted);
    EXPECT_EQ(engine::testing::sox_frames(take), held->counted) << take;
  }
  std::vector<std::string> asked() const {
    std::vector<std::string> messages;
    for (const ui::Prompt& prompt : panels->prompts) messages.push_back(prompt.message);
    return messages;
  }

  std::optional<engine::testing::DummyJackServer> server_;
  ui::test::Harness h;
  std::shared_ptr<editor::testing::ScriptedPanels> panels = std::make_shared<editor::testing::ScriptedPanels>();
};

// The frames of the take clip that the session's only track holds.
std::optional<std::uint64_t> clip_media_frames(const Editor* editor) {
  if (!editor) return std::nullopt;
  const Editor& e = *editor;
  if (e.tabs.empty() || !e.tabs[0].session()) return std::nullopt;
  const session::Session& s = *e.tabs[0].session();
  if (s.tracks.empty() || s.tracks[0].clips.size() != 1 || s.media.size() != 1) return std::nullopt;
  return s.media[0].frames;
}

TEST_F(TakeAtQuit, ClosingTheWindowFinishesTheTakeAndTheReviewAsksAboutTheSessionItWentInto) {
  open_session();
  const std::filesystem::path take = record_a_second();
  ASSERT_FALSE(take.empty()) << ::testing::PrintToString(asked());
  ASSERT_TRUE(editor()->play.take.has_value());

  panels->prompt_answers = {2};  // Cancel
  main_window()->request_close();
  h.run_until_idle();
  ASSERT_NE(main_window(), nullptr);
  EXPECT_EQ(asked(), (std::vector<std::string>{"Save the changes to “s.zsound”?"}));
  const std::optional<std::uint64_t> placed = clip_media_frames(editor());
  ASSERT_TRUE(placed.has_value()) << "the take is a clip of the session";
  EXPECT_EQ(editor()->tabs[0].history.current_step().label.text(), "Record");
  expect_whole(take, placed);

  panels->prompt_answers = {1};  // Don't save
  main_window()->request_close();
  h.run_until_idle();
  EXPECT_EQ(main_window(), nullptr);
  EXPECT_TRUE(h.app().is_quitting());
  EXPECT_EQ(engine::testing::sox_frames(take), placed) << "the file stays where it is";
}

TEST_F(TakeAtQuit, QuittingThroughTheMenuWhileASheetIsOpenFinishesTheTake) {
  const std::filesystem::path take = record_a_second();
  ASSERT_FALSE(take.empty()) << ::testing::PrintToString(asked());
  in_editor([](Editor& e, EditorContext& cx) { e.open_new_file_sheet(cx); });
  h.run_until_idle();
  ASSERT_TRUE(editor()->play.take.has_value());

  ui::Window* window = main_window();
  ASSERT_NE(window, nullptr);
  testing::choose_menu_item(h, *window, "Orvandel", "Quit Orvandel");
  EXPECT_TRUE(h.app().is_quitting());
  EXPECT_TRUE(shell::quit_guard::quit_confirmed());
  EXPECT_TRUE(asked().empty()) << "a new document's take is a file of its own, nothing to ask about";
  expect_whole(take);
}

TEST_F(TakeAtQuit, AQuitWithoutAReviewKeepsASessionsTakeForRecovery) {
  open_session();
  const std::uint32_t tab_id = editor()->tabs[0].id;
  const std::filesystem::path take = record_a_second();
  ASSERT_FALSE(take.empty()) << ::testing::PrintToString(asked());

  shell::quit_app(h.app());
  EXPECT_TRUE(h.app().is_quitting());
  const std::optional<std::uint64_t> placed = clip_media_frames(editor());
  ASSERT_TRUE(placed.has_value());
  expect_whole(take, placed);
  const std::optional<document::Journal> journal = document::Journal::current();
  ASSERT_TRUE(journal.has_value());
  EXPECT_TRUE(std::filesystem::exists(journal->entry_file(tab_id))) << "the session with its take is kept";
  EXPECT_TRUE(std::filesystem::is_directory(journal->journal_folder(tab_id)));
}

}  // namespace
}  // namespace sound_app::app
