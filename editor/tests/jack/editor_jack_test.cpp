// The editor end to end through a JACK server on its dummy driver, with the server's device as
// both the output and the input: a session plays, and a take records onto its track and
// becomes a clip of it.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "base/testing/peer_tool.h"
#include "base/testing/temp_folder.h"
#include "editor/play/editor_play.h"
#include "editor/tests/editor_doubles.h"
#include "engine/device_key.h"
#include "engine/tests/jack_server.h"
#include "prefs/preferences.h"

namespace sound_app::editor {
namespace {

using namespace std::chrono_literals;

// Runs the editor's tick in real time, as the window's timer would, until `done` holds or
// `limit` has passed; true when it held.
template <class Done>
bool tick_until(testing::EditorFixture& fx, std::chrono::milliseconds limit, Done done) {
  for (auto waited = 0ms; waited < limit; waited += 40ms) {
    std::this_thread::sleep_for(40ms);
    fx.h.advance(40ms);
    fx.run([](Editor& e, EditorContext& cx) { e.tick(false, cx); });
    if (done(fx.read())) return true;
  }
  return false;
}

TEST(EditorThroughJack, PlaysASessionAndRecordsATakeOntoItsTrack) {
  ORV_REQUIRE_PEER_TOOL("jackd");
  ASSERT_TRUE(engine::testing::use_no_alsa_device()) << "ORV_SOURCE_DIR is not set";
  ::unsetenv("SOUND_NO_AUDIO");
  engine::testing::DummyJackServer server;
  ASSERT_TRUE(server.started());
  auto [library, jack] = engine::testing::open_jack_library();
  ASSERT_TRUE(library) << "PortAudio could not be opened";
  ASSERT_EQ(jack, "jack:system");

  testing::EditorFixture fx{{.real_playback = true, .devices = library.get()}};
  shell::prefs::Preferences preferences;
  preferences.output = engine::device_key(*jack);
  preferences.input = engine::device_key(*jack);
  fx.h.app().set_global(shell::prefs::PreferencesGlobal{shell::prefs::share(preferences)});
  base::testing::TempFolder folder;
  document::DocumentTab session = testing::session_tab(1);
  session.path = folder.path() / "Interview.zsound";
  fx.open(std::move(session));

  // The session plays: the engine's position moves on in real time.
  fx.run([](Editor& e, EditorContext& cx) { e.play_pause(cx); });
  ASSERT_TRUE(fx.read().play.player.has_value());
  EXPECT_FALSE(fx.read().play.player->owns_engine());
  EXPECT_TRUE(tick_until(fx, 5s, [](const Editor& e) { return e.play.play_position >= 4800; }));
  fx.run([](Editor& e, EditorContext& cx) { e.play_pause(cx); });

  // A take records from the server's input and becomes a clip of the track.
  fx.run([](Editor& e, EditorContext& cx) { e.record(cx); });
  ASSERT_TRUE(fx.read().play.take.has_value()) << ::testing::PrintToString(fx.notice_texts());
  const std::filesystem::path take = fx.read().play.take->path;
  EXPECT_TRUE(tick_until(fx, 5s, [](const Editor& e) { return e.play.take && e.play.take->envelope.size() >= 12; }));
  fx.run([](Editor& e, EditorContext& cx) { e.record(cx); });
  fx.settle();
  EXPECT_FALSE(fx.read().play.take.has_value());

  const session::Session* placed = fx.tab(0).session();
  ASSERT_NE(placed, nullptr);
  ASSERT_EQ(placed->tracks.size(), 1u);
  ASSERT_EQ(placed->tracks[0].clips.size(), 1u);
  EXPECT_GE(placed->tracks[0].clips[0].length, 4800u);
  ASSERT_EQ(placed->media.size(), 1u);
  EXPECT_EQ(fx.tab(0).history.current_step().label.text(), "Record");

  struct stat info {};
  ASSERT_EQ(::lstat(take.c_str(), &info), 0) << take;
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

}  // namespace
}  // namespace sound_app::editor
