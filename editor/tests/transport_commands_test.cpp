// The transport commands raised at the editor's window: stop, the jumps to the start and the
// end, five seconds back and forward, and cancel.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "actions/action_types.h"
#include "editor/tests/editor_doubles.h"
#include "engine/play/tests/play_doubles.h"
#include "engine/tests/fake_devices.h"
#include "ui/input/dispatch.h"

namespace sound_app::editor {
namespace {

using namespace std::chrono_literals;
using testing::EditorFixture;
using testing::file_tab;

// Dispatches the action at the window, as a shortcut or menu would, and settles so that its
// effects can be checked at once.
void raise(EditorFixture& fx, const ui::Action& action) {
  ui::dispatch_action(fx.h.window(), fx.h.app(), action);
  fx.settle();
}

// View the active tab from `start`, `width` px at `frames_per_pixel`.
void view(EditorFixture& fx, double start, float width, double frames_per_pixel) {
  fx.update([&](Editor& e, EditorContext&) {
    e.active()->view_start = start;
    e.active()->view_width = width;
    e.active()->frames_per_pixel = frames_per_pixel;
  });
}

// Fixture with a real player on fake devices. The order of the members matters: the environment
// variable must be set and the device library built before the editor that uses them.
class PlayingEditor : public ::testing::Test {
 protected:
  void tick(std::chrono::nanoseconds step) {
    // Time moves first, so that the editor's tick sees the step as elapsed. Nothing else here
    // drives the playback.
    fx.h.advance(step);
    fx.run([&](Editor& e, EditorContext& cx) { e.tick(false, cx); });
  }
  std::uint64_t playhead() { return fx.read().play.play_position; }
  // Valid only once playing or recording has created the player.
  const play::Player& player() { return *fx.read().play.player; }

  play::testing::ScopedEnvironment no_audio{"SOUND_NO_AUDIO", "1"};
  engine::testing::FakeDeviceLibrary devices;
  EditorFixture fx{{.real_playback = true, .devices = &devices}};
};

TEST_F(PlayingEditor, StopHaltsWherePlaybackIsThenReturnsToWhereItStarted) {
  // A 44.1 kHz file on the engine's own rate: the return is scaled to the engine's frames.
  fx.open(file_tab(441'000, "a.wav", false, std::nullopt, 44'100));
  // One second into the file, counted in the file's own frames.
  fx.run([](Editor& e, EditorContext& cx) { e.set_play_position(44'100, false, cx); });
  fx.run([](Editor& e, EditorContext& cx) { e.play_pause(cx); });
  tick(200ms);
  tick(200ms);
  // Guards the test: a Stop on a player that isn't playing would take the other path at once.
  ASSERT_NE(player().status().playing.load(), 0);

  raise(fx, sound::Stop{});
  EXPECT_EQ(player().status().playing.load(), 0);
  // Copied before the second Stop moves the playhead.
  const std::uint64_t stopped_at = playhead();
  EXPECT_GT(stopped_at, 44'100u);

  // Already halted, so this Stop goes back to the start position instead.
  raise(fx, sound::Stop{});
  EXPECT_EQ(playhead(), 44'100u);
  EXPECT_EQ(player().status().position.load(), player().to_engine(44'100));
  // The product is formed in 64 bits before the division. On a 48 kHz engine, frame 44,100 of the
  // file becomes 48,000.
  EXPECT_EQ(player().to_engine(44'100), std::uint64_t{44'100} * player().engine_rate / 44'100);
}

TEST_F(PlayingEditor, StopDuringATakeOnlyFinishesItAndPunchStaysAsItWas) {
  // Declared before the variable that points to it, so the folder outlives that setting.
  base::testing::TempFolder temp;
  const play::testing::ScopedEnvironment tmpdir("TMPDIR", temp.path().c_str());
  fx.open(testing::session_tab(1));
  fx.run([](Editor& e, EditorContext& cx) { e.record(cx); });
  ASSERT_TRUE(fx.read().play.take.has_value());
  // 400 ms of recording, so that the take has something to keep.
  for (int run = 0; run < 10; ++run) tick(40ms);
  raise(fx, sound::TogglePunch{});
  EXPECT_FALSE(fx.read().play.punch) << "no punch-in switch during a take";

  raise(fx, sound::Stop{});
  EXPECT_FALSE(fx.read().play.take.has_value());
  // Stop also writes the take into the history as a step.
  EXPECT_EQ(fx.tab(0).history.current_step().label.text(), "Record");
  raise(fx, sound::TogglePunch{});
  // The same switch works again once the take is over.
  EXPECT_TRUE(fx.read().play.punch);
}

TEST(TransportCommands, StopWithoutAPlayerOnlyRedraws) {
  EditorFixture fx;
  fx.open(file_tab(48'000));
  fx.run([](Editor& e, EditorContext& cx) { e.set_play_position(1000, false, cx); });
  raise(fx, sound::Stop{});
  // With no player there is no start position to return to, so the playhead stays, and Stop
  // doesn't create a player.
  EXPECT_EQ(fx.read().play.play_position, 1000u);
  EXPECT_FALSE(fx.read().play.player.has_value());
}

TEST(TransportCommands, TheJumpsPutThePlayheadInTheMiddleOfTheViewWhenItWasOutside) {
  const struct {
    const char* name;
    bool to_end;
    double view_start;
    std::uint64_t playhead;
    double view_after;
  } rows[] = {
      {"end of 10 s seen from 0", true, 0, 480'000, 432'000},
      {"end already in view", true, 400'000, 480'000, 400'000},
      {"end past 95 % of the view", true, 385'000, 480'000, 432'000},
      {"start seen from 0", false, 0, 0, 0},
      {"start seen from later", false, 100'000, 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EditorFixture fx;
    fx.open(file_tab(480'000));
    // Starts in the middle, so that both jumps have to move the playhead.
    fx.run([](Editor& e, EditorContext& cx) { e.set_play_position(240'000, false, cx); });
    // 1000 px at 96 frames are 96,000 frames. Centring the end gives 480,000 - 48,000 = 432,000.
    // From 400,000 the end lies at 83 % and the view stays; from 385,000 it lies at 99 %, past the
    // limit, and is centred. Centring frame 0 would give a negative start, so the view stops at 0.
    view(fx, row.view_start, 1000, 96);  // a span of 2 s
    if (row.to_end) {
      raise(fx, sound::GoEnd{});
    } else {
      raise(fx, sound::GoStart{});
    }
    EXPECT_EQ(fx.read().play.play_position, row.playhead);
    EXPECT_EQ(fx.tab(0).view_start, row.view_after);
  }
}

TEST(TransportCommands, BackAndForwardMoveFiveSecondsWithinTheDocument) {
  EditorFixture fx;
  fx.open(file_tab(48'000 * 20));
  raise(fx, sound::Forward{});
  // Five seconds at the file's 48 kHz.
  EXPECT_EQ(fx.read().play.play_position, 240'000u);
  raise(fx, sound::Forward{});
  raise(fx, sound::Back{});
  // Forward went to 480,000 and Back returned by the same amount.
  EXPECT_EQ(fx.read().play.play_position, 240'000u);
  fx.run([](Editor& e, EditorContext& cx) { e.set_play_position(1000, false, cx); });
  raise(fx, sound::Back{});
  // Frame 1000 is less than five seconds in. The position is unsigned, so it must stop at 0 and
  // not wrap round to a huge number.
  EXPECT_EQ(fx.read().play.play_position, 0u);
}

TEST(TransportCommands, CancelEndsAPreviewElseTheTourElseTheSelection) {
  EditorFixture fx;
  testing::ScriptedGuide guide;
  fx.open(file_tab(48'000));
  // A preview, a tour and a selection are all present at once, so each Cancel shows which one goes
  // first.
  fx.update([&](Editor& e, EditorContext&) {
    e.active()->view = document::plain_view(100, 900);
    e.play.previewing = true;
    e.guide = &guide;
  });
  // Reads the tab afresh at each call.
  const auto selection = [&] { return std::make_pair(fx.tab(0).view.start, fx.tab(0).view.end); };

  raise(fx, sound::Cancel{});
  EXPECT_FALSE(fx.read().play.previewing);
  // The preview used up this Cancel, and the tour was not told.
  EXPECT_EQ(guide.finished, 0);
  EXPECT_EQ(selection(), std::make_pair(std::uint64_t{100}, std::uint64_t{900}));

  raise(fx, sound::Cancel{});
  EXPECT_EQ(guide.finished, 1);
  EXPECT_EQ(selection(), std::make_pair(std::uint64_t{100}, std::uint64_t{900}));

  raise(fx, sound::Cancel{});
  // The selection collapses to its start, and the cursor stays at 100.
  EXPECT_EQ(selection(), std::make_pair(std::uint64_t{100}, std::uint64_t{100}));
}

}  // namespace
}  // namespace sound_app::editor
