// The transport bar and its loop row: which buttons show when, the position and length texts,
// the recording read-out, the switches, the level column and what the clicks run.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "editor/play/editor_play.h"
#include "editor/tests/editor_doubles.h"
#include "editor/window/loop_controls.h"
#include "editor/window/transport.h"
#include "engine/engine_pair.h"
#include "prefs/preferences_update.h"
#include "ui/test/input.h"
#include "widgets/mode.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;
using testing::file_tab;
using testing::session_tab;

// Stands in for the editor's window operations and only notes each call, so a click can be checked
// without playing or recording anything.
class TransportOperations final : public testing::QuietWindowOperations {
 public:
  void play_pause(Editor&, EditorContext&) override { log.push_back("play_pause"); }
  void record(Editor&, EditorContext&) override { log.push_back("record"); }
  void seek_by_seconds(Editor&, double seconds, EditorContext&) override {
    // A whole number of seconds prints without decimals, which gives "-5" and "5" in the expected
    // log.
    log.push_back(fmt::format("seek_by_seconds({})", seconds));
  }
  void stop(Editor&, EditorContext&) override { log.push_back("stop"); }
  void toggle_loop(Editor&, EditorContext&) override { log.push_back("toggle_loop"); }
  void toggle_metronome(Editor&, EditorContext&) override { log.push_back("toggle_metronome"); }
  std::vector<std::string> log;
};

// A session whose one clip covers [start, start + length).
document::DocumentTab session_with_clip(std::uint64_t start, std::uint64_t length) {
  document::DocumentTab tab = session_tab(1);
  auto& session = std::get<session::Session>(tab.history.steps[0].document.body);
  session::Clip clip;
  clip.id = 9;
  clip.start = start;
  clip.length = length;
  // Written into the first step before the tab is opened, so the session's length comes from this
  // clip alone.
  session.tracks.edit(0).clips.push_back(clip);
  return tab;
}

void start_take(EditorFixture& f, play::TakeTarget target, std::chrono::seconds ago) {
  f.run([&](Editor& e, EditorContext& cx) {
    // Replaces a take that is already there, so a test can call this again with another age. No
    // sound is recorded: only the take's record exists.
    e.play.take.emplace();
    e.play.take->target = target;
    // The age is taken from the editor's own clock, the one the read-out is measured by. A
    // negative `ago` puts the start in the future.
    e.play.take->created = e.play_links->clock.monotonic_now() - ago;
    cx.notify();
  });
}

TEST(TransportTest, StoppedWithoutADocumentEveryButtonShowsAt48kHz) {
  EditorFixture f;
  f.open(file_tab(480));
  f.run([](Editor& e, EditorContext& cx) { e.close_tab(0, cx); });
  // A file of no frames, which must still give the full set of buttons and a zero length.
  f.open(file_tab(0));
  for (const char* id : {"back", "back-5", "play", "forward", "forward-5", "stop-wrap", "stop", "record", "transport-tools"}) {
    EXPECT_NE(f.h.find(id), nullptr) << id;
  }
  EXPECT_EQ(f.h.find("recording"), nullptr);
  EXPECT_EQ(f.h.bounds("transport").size.height, 68);
  EXPECT_EQ(f.h.bounds("play").size, (ui::Size{44, 44}));
  EXPECT_EQ(f.h.bounds("record").size, (ui::Size{32, 32}));
  EXPECT_EQ(f.h.text("position"), "0:00.0");
  EXPECT_EQ(f.h.text("of-length"), "of 0:00");
  // A radius far larger than the mark makes it a circle while nothing is recorded.
  EXPECT_EQ(f.h.style("record-mark")->box.radius.top_left, 9999);
}

TEST(TransportTest, PositionAndLengthFollowTheDocumentInView) {
  struct Case {
    const char* name;
    document::DocumentTab tab;
    std::uint64_t position;
    const char* position_text;
    const char* length_text;
  };
  std::vector<Case> cases;
  // The position is 3599.95 s and the length 3599.9 s. Both are cut, so neither turns into an
  // hour.
  cases.push_back({"under an hour", file_tab(48000 * 3600 - 4800), 48000 * 3600 - 2400, "59:59.9", "of 59:59"});
  cases.push_back({"an hour", file_tab(48000 * 3600), 48000 * 3600, "1:00:00.0", "of 1:00:00"});
  // 95,520 frames are 1.99 s and show as 1.9. The length of 0.01 s shows as 0:00.
  cases.push_back({"cut, not rounded", file_tab(480), 95520, "0:01.9", "of 0:00"});
  // The clip ends at frame 720,000, which is 15 s: a session is as long as its last clip's end.
  cases.push_back({"a session's clip end", session_with_clip(480000, 240000), 0, "0:00.0", "of 0:15"});
  // Start plus length passes the 64-bit limit. Wrapped round, the sum would be 94 frames and read
  // 0:00; held at the largest value, it gives the long text.
  cases.push_back({"a clip end that saturates",
                   session_with_clip(std::numeric_limits<std::uint64_t>::max() - 5, 100),
                   std::numeric_limits<std::uint64_t>::max(), "106751991167:18:02.3", "of 106751991167:18:02"});
  for (Case& c : cases) {
    EditorFixture f;
    f.open(std::move(c.tab));
    f.run([&](Editor& e, EditorContext& cx) {
      // Written directly, so a row's value stands even where it lies past the end of the document.
      e.play.play_position = c.position;
      cx.notify();
    });
    EXPECT_EQ(f.h.text("position"), c.position_text) << c.name;
    EXPECT_EQ(f.h.text("of-length"), c.length_text) << c.name;
  }
}

TEST(TransportTest, ATakeHidesBackAndForwardAndShowsTheRecordingReadOut) {
  EditorFixture f;
  f.open(file_tab(480));
  start_take(f, play::TakeTarget::NewDocument, std::chrono::seconds(65));
  EXPECT_EQ(f.h.find("back-5"), nullptr);
  EXPECT_EQ(f.h.find("forward-5"), nullptr);
  EXPECT_NE(f.h.find("stop"), nullptr);
  EXPECT_EQ(f.h.text("recording-for"), "Recording 1:05");
  // The round mark becomes a square with slightly rounded corners during a take.
  EXPECT_EQ(f.h.style("record-mark")->box.radius.top_left, 4);
  EXPECT_NE(f.h.style("record")->box.background.kind, ui::Background::Kind::None);

  start_take(f, play::TakeTarget::NewDocument, std::chrono::seconds(75 * 60));
  // Unlike the position, the recording time doesn't turn minutes into hours.
  EXPECT_EQ(f.h.text("recording-for"), "Recording 75:00");
  start_take(f, play::TakeTarget::NewDocument, -std::chrono::seconds(30));
  // A start that lies in the future shows as zero and not as a negative time.
  EXPECT_EQ(f.h.text("recording-for"), "Recording 0:00");
}

// A player on an engine of its own, started (after a bar of count-in when `count_in`) and
// pumped once, so that the engine publishes its flags.
void start_player(EditorFixture& f, bool count_in) {
  f.run([&](Editor& e, EditorContext& cx) {
    // Replaces an earlier player, so one test can go from plain playing to a count-in.
    e.play.player.emplace(engine::create_engine(48000, 512), e.play_links->clock);
    // Must be armed before the transport starts, because the start is what uses it.
    if (count_in) e.play.player->armed_count_in = play::ArmedCountIn{engine::ClickSettings{}, 1};
    // A failed ASSERT leaves only this lambda. The test goes on, which is why callers check the
    // flags again.
    ASSERT_TRUE(e.play.player->start_transport(0, std::nullopt));
    cx.notify();
  });
}

// The icon the play button draws.
std::string play_icon(EditorFixture& f) {
  const ui::FrameNode* play = f.h.find("play");
  // An empty name means that there is no play button or that it has no child.
  if (!play || play->children.empty()) return {};
  // Children are stored as indices into the frame's node list, and the button's first child is its
  // icon.
  return f.h.window().frame()->nodes()[static_cast<std::size_t>(play->children.front())].element->icon_path;
}

TEST(TransportTest, ThePlayIconAndTheReadOutFollowTheEnginesFlags) {
  EditorFixture f;
  f.open(file_tab(48000 * 10));
  EXPECT_EQ(play_icon(f), "icons/play.svg");
  start_player(f, /*count_in=*/false);
  ASSERT_TRUE(transport_flags(f.read()).playing);
  EXPECT_EQ(play_icon(f), "icons/pause.svg");
  start_take(f, play::TakeTarget::NewDocument, std::chrono::seconds(3));
  EXPECT_EQ(f.h.text("recording-for"), "Recording 0:03");

  start_player(f, /*count_in=*/true);
  ASSERT_TRUE(transport_flags(f.read()).counting_in);
  // Asks for one more frame, so that the read-out is drawn from the flags just checked.
  f.run([](Editor&, EditorContext& cx) { cx.notify(); });
  // The take from above is still set, so the count-in takes precedence over the recorded time.
  EXPECT_EQ(f.h.text("recording-for"), "Get ready");
}

TEST(TransportTest, TheRecordingMeterTakesTheLouderInputPassingOverNaN) {
  EXPECT_EQ(louder_input({0.25f, 0.5f}), 0.5f);
  // NaN is tried on each side, because comparisons with it are false and a plain maximum would
  // drop it in one order and keep it in the other.
  EXPECT_EQ(louder_input({NAN, 0.5f}), 0.5f);
  EXPECT_EQ(louder_input({0.25f, NAN}), 0.25f);
  // Only when both inputs are NaN is there nothing better to return.
  EXPECT_TRUE(std::isnan(louder_input({NAN, NAN})));
}

TEST(TransportTest, WithoutAPlayerNeitherPlayingNorCountingIn) {
  EditorFixture f;
  const TransportFlags flags = transport_flags(f.read());
  EXPECT_FALSE(flags.playing);
  EXPECT_FALSE(flags.counting_in);
}

TEST(TransportTest, TheButtonsRunTheirOperationsAndActions) {
  // Declared before the editor fixture, which keeps a pointer to it, and so destroyed after it.
  TransportOperations operations;
  EditorFixture f{{.operations = &operations}};
  f.open(file_tab(480));
  for (const char* id : {"play", "record", "back-5", "forward-5", "stop", "loop-button", "metronome-button"}) {
    ui::test::click(f.h, id);
    // Settled after each click, so the next one meets a finished frame and the log keeps the order
    // of the clicks.
    f.settle();
  }
  EXPECT_EQ(operations.log, (std::vector<std::string>{"play_pause", "record", "seek_by_seconds(-5)", "seek_by_seconds(5)",
                                                      "stop", "toggle_loop", "toggle_metronome"}));
}

TEST(LoopControlsTest, AFileShowsThreeItemsASessionFourWithPunch) {
  EditorFixture f;
  f.open(file_tab(480));
  for (const char* id : {"loop", "metronome", "level"}) EXPECT_NE(f.h.find(id), nullptr) << id;
  EXPECT_EQ(f.h.find("punch"), nullptr);
  // Opened as a second tab, which becomes the active one and so decides which items the row shows.
  f.open(session_tab());
  EXPECT_NE(f.h.find("punch"), nullptr);
  EXPECT_LT(f.h.bounds("loop").left(), f.h.bounds("metronome").left());
  EXPECT_LT(f.h.bounds("metronome").left(), f.h.bounds("punch").left());
  EXPECT_LT(f.h.bounds("punch").left(), f.h.bounds("level").left());
}

TEST(LoopControlsTest, TheSwitchesShowTheirStateAndPunchIsDisabledDuringATake) {
  EditorFixture f;
  f.open(session_tab());
  // A switch that is on has a background and one that is off has none. The id must exist, because
  // the style is read without a check.
  auto selected = [&](const char* id) { return f.h.style(id)->box.background.kind != ui::Background::Kind::None; };
  EXPECT_FALSE(selected("loop-button"));
  EXPECT_FALSE(selected("punch-button"));
  ::shell::prefs::update_preferences(f.h.app(), [](::shell::prefs::Preferences& p) {
    p.loop_playback = true;
    p.metronome = true;
  });
  f.run([](Editor& e, EditorContext& cx) {
    // Punch is the editor's own state, while the loop and the click track come from the
    // preferences.
    e.play.punch = true;
    cx.notify();
  });
  EXPECT_TRUE(selected("loop-button"));
  EXPECT_TRUE(selected("metronome-button"));
  EXPECT_TRUE(selected("punch-button"));
  const float alpha = f.h.style("punch-button")->text.color.a;
  start_take(f, play::TakeTarget::SessionTrack, std::chrono::seconds(1));
  // Disabling punch doesn't switch it off: it keeps its background and only its text grows
  // fainter.
  EXPECT_TRUE(selected("punch-button"));
  EXPECT_LT(f.h.style("punch-button")->text.color.a, alpha);  // the disabled look
}

TEST(LoopControlsTest, TheLevelColumnHoldsTwo220PxMetersAndTheScaleWithoutAPlayer) {
  EditorFixture f;
  ui::set_mode(1, f.h.app());
  f.open(file_tab(480));
  f.run([](Editor& e, EditorContext& cx) {
    // Full level on the left and silence on the right, which give the two ends of a bar's range:
    // 220 px and 0.
    e.play.master_level = {1.0f, 0.0f};
    e.play.peak_hold = 1.0f;
    cx.notify();
  });
  const auto bars = f.h.find_all("meter-bar");
  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(bars[0]->bounds.size.width, 220);
  EXPECT_EQ(bars[1]->bounds.size.width, 0);
  // A single held peak puts a mark on both meters, the silent one included.
  EXPECT_EQ(f.h.find_all("meter-peak").size(), 2u);
  // The labels -60, -24, -12, -6 and 0 dB, joined without spaces.
  EXPECT_EQ(f.h.text("level"), "-60-24-12-60 dB");
  EXPECT_EQ(f.h.find("loudness"), nullptr);  // no player yet
}

// The tooltip of `owner` once the pointer has rested on it.
std::string tooltip_detail(EditorFixture& f, const char* owner) {
  ui::test::mouse_move(f.h, ui::test::centre(f.h, owner));
  // The tip appears only after the pointer has rested for a while, and 600 ms of the test's clock
  // are enough for that.
  f.h.advance(std::chrono::milliseconds(600));
  return f.h.text(std::string(owner) + ".tooltip-detail");
}

TEST(LoopControlsTest, TheClickTracksTipNamesTheTempoAndBeatsOfTheFrame) {
  EditorFixture f;
  f.open(file_tab(480));
  ::shell::prefs::update_preferences(f.h.app(), [](::shell::prefs::Preferences& p) {
    p.tempo = 90;
    p.beats_per_bar = 3;
  });
  // A redraw, so that the tip is built from the new tempo and beats.
  f.run([](Editor&, EditorContext& cx) { cx.notify(); });
  EXPECT_EQ(tooltip_detail(f, "metronome"),
            "Plays a click on every beat while you play and record, at 90 beats a minute with 3 beats in a bar. Only "
            "you hear it; it is never recorded. Also called metronome.");
}

TEST(TransportTest, ThePlayTipSaysPlayWhileStopped) {
  EditorFixture f;
  f.open(file_tab(480));
  EXPECT_EQ(tooltip_detail(f, "play"), "Plays from the playhead, or the selection. Press again to pause.");
  // The tip opened by the call above is still showing, so its title can be read without moving the
  // pointer again.
  EXPECT_EQ(f.h.text("play.tooltip-title"), "Play");
}

TEST(LoopControlsTest, TheLoudnessLineHasOneDecimalOrADash) {
  // Rounded and not cut: -18.26 becomes -18.3, and -23 keeps its zero.
  EXPECT_EQ(loudness_text(-18.26, -23.0), "Now -18.3 LUFS, whole -23.0 LUFS");
  // A value that hasn't been measured yet shows as a dash, and the rest of the line stays the
  // same.
  EXPECT_EQ(loudness_text(std::nullopt, std::nullopt), "Now - LUFS, whole - LUFS");
}

}  // namespace
}  // namespace sound_app::editor
