/*
 * Tests playing, pausing, seeking, looping and previewing from the editor's side. Play compiles a
 * graph as a background job; its continuation checks that the result still fits the tab and step,
 * installs it and starts the engine. The tests walk through this by finishing jobs by hand and
 * moving the clock. They use two kinds of player: one with its own engine, which pump moves on,
 * and a tapped one, whose commands are read and whose playing flag the test sets.
 */
#include "engine/play/playback_commands.h"

#include <gtest/gtest.h>

#include <chrono>

#include "base/testing/captured_log.h"
#include "base/testing/temp_folder.h"
#include "engine/engine_pair.h"
#include "engine/play/output_setup.h"
#include "engine/play/recording.h"
#include "engine/play/tests/play_doubles.h"
#include "engine/play/tick.h"
#include "engine/tests/fake_devices.h"

namespace sound_app::editor::play {
namespace {

using engine::CommandKind;
using namespace std::chrono_literals;

// For checks in which the kinds and their order matter and the values do not.
std::vector<CommandKind> kinds(const std::vector<engine::EngineCommand>& commands) {
  std::vector<CommandKind> out;
  for (const auto& command : commands) out.push_back(command.command_kind());
  return out;
}

// The tick needs a journal pass to be given; an empty one keeps the journal out of these tests.
class NoPass final : public JournalPass {
 public:
  void run() override {}
};

struct Doubles : testing::PlayDoubles {
  // The active index is set before a tab exists, so a test must push one before it calls tab,
  // select or tap_player.
  Doubles() { host.active = 0; }

  // Gives each player its own engine, which moves only as far as the manual clock and pump take
  // it.
  testing::ScopedEnvironment no_audio{"SOUND_NO_AUDIO", ""};

  PlayEditor editor() { return PlayEditor{state, host, services}; }
  document::DocumentTab& tab() { return host.tabs.at(*host.active); }
  // Changes the view in place without committing a step, so the document revision stays the same.
  void select(std::uint64_t start, std::uint64_t end) {
    tab().view.start = start;
    tab().view.end = end;
  }
  // A tapped player playing the active tab's own document.
  std::unique_ptr<testing::CommandTap> tap_player(bool playing) {
    auto tapped = testing::tapped_player(48000, clock);
    state.player.emplace(std::move(tapped.player));
    // The source names the tab's present revision, so the installed graph counts as up to date
    // until the test commits an edit.
    PlaySource source{.strips = {}, .step_id = tab().document_revision, .tab_id = host.tab_id(*host.active),
                      .sample_rate = tab().sample_rate(), .preview = false};
    EXPECT_TRUE(state.player->install_graph(std::make_unique<testing::TravellingGraph>(48000), std::move(source)));
    // No engine runs behind a tapped player, so the flag that says it is playing has to be set by
    // hand.
    tapped.status->playing.store(playing ? 1 : 0);
    status = tapped.status;
    // Throws away the commands of the setup, so that a test's first drain shows only what its own
    // calls sent.
    tapped.tap->drain();
    return std::move(tapped.tap);
  }
  // The ticket of a compile of the active tab's current step, started now.
  PrepareTicket current_ticket() {
    // Raising latest_prepare makes this the newest compile, so the result is not dropped as
    // overtaken. Tab id 1 is the first that TabsHost deals.
    return PrepareTicket{.serial = ++state.latest_prepare, .range = PlayStart{}, .tab_id = 1,
                         .step_id = tab().document_revision, .sample_rate = 48000};
  }
  std::shared_ptr<engine::EngineStatus> status;
};

TEST(PlayRange, StartsAtTheFileSelectionOrThePlayPosition) {
  struct Row {
    bool session;
    bool loop;
    std::uint64_t position;
    std::uint64_t selection_start, selection_end;
    PlayStart range;
  };
  // Each row gives the kind of document, the loop preference, the play position, the selection and
  // the expected range. With no selection a loop covers the whole file, 0 to 480000, while
  // playback still starts at the play position.
  const Row rows[] = {
      {false, true, 0, 48000, 144000, {48000, FrameSpan{48000, 144000}}},
      {false, false, 0, 48000, 144000, {48000, std::nullopt}},
      {false, true, 1000, 0, 0, {1000, FrameSpan{0, 480000}}},
      {false, false, 480000, 0, 0, {0, std::nullopt}},  // at the end: from the start
      {true, false, 500, 48000, 144000, {0, std::nullopt}},  // an empty session has length 0
  };
  for (const Row& row : rows) {
    Doubles doubles;
    doubles.host.tabs.push_back(row.session ? testing::session_tab({1}) : testing::file_tab(480000));
    doubles.settings.prefs.loop_playback = row.loop;
    doubles.state.play_position = row.position;
    doubles.select(row.selection_start, row.selection_end);
    EXPECT_EQ(play_range(doubles.editor()), row.range) << row.position << " " << row.loop;
  }
  Doubles none;
  // With no active tab there is no document to take a range from, so the default comes back.
  none.host.active.reset();
  EXPECT_EQ(play_range(none.editor()), PlayStart{});
}

TEST(PlayPause, CompilesInTheBackgroundThenStartsTheLoopedSelection) {
  Doubles doubles;
  doubles.host.tabs.push_back(testing::file_tab(480000));
  doubles.select(48000, 144000);
  doubles.settings.prefs.loop_playback = true;
  play_pause(doubles.editor());
  ASSERT_TRUE(doubles.state.player);
  EXPECT_EQ(doubles.settings.lesson_steps, (std::vector<std::string>{"listen"}));
  // The player exists at once, but its source is set only when the compile's continuation runs.
  EXPECT_FALSE(doubles.state.player->source);
  ASSERT_EQ(doubles.executor.jobs.size(), 1u);
  doubles.executor.finish_all();

  Player& player = *doubles.state.player;
  ASSERT_TRUE(player.source);
  EXPECT_EQ(player.source->step_id, doubles.tab().document_revision);
  EXPECT_EQ(player.source->tab_id, 1u);
  EXPECT_FALSE(player.source->preview);
  EXPECT_EQ(player.source->strips.back().kind, 2);  // the master
  EXPECT_TRUE(player.status().playing.load());
  EXPECT_EQ(player.start_position, 48000u);
  EXPECT_EQ(doubles.host.redraws, 1);

  // Pausing keeps where the engine was.
  doubles.clock.advance(100ms);
  // The clock alone moves nothing: pump makes the player's own engine catch up with the 100 ms
  // that have passed.
  player.pump();
  // Read before the pause, as the value the pause must keep. File and engine both run at 48000 Hz,
  // so the frame numbers need no conversion.
  const std::uint64_t reached = player.status().position.load();
  play_pause(doubles.editor());
  EXPECT_FALSE(player.status().playing.load());
  EXPECT_EQ(doubles.state.play_position, reached);
  EXPECT_TRUE(player.source);
}

TEST(PlayPause, APreviewStopsAndDropsItsSource) {
  Doubles doubles;
  doubles.host.tabs.push_back(testing::file_tab(480000));
  auto tap = doubles.tap_player(true);
  doubles.state.previewing = true;
  // A preview has a time line of its own, so ending it must leave the document's position at this
  // value.
  doubles.state.play_position = 77;
  play_pause(doubles.editor());
  EXPECT_EQ(kinds(tap->drain()), (std::vector{CommandKind::Stop}));
  EXPECT_FALSE(doubles.state.previewing);
  EXPECT_FALSE(doubles.state.player->source);
  EXPECT_EQ(doubles.state.play_position, 77u);
}

// The document counts as playing from the start of its transport until its playback ends, by
// whichever way it ends.
TEST(PlayingDocument, StartsWithTheTransportAndEndsWhereverItsPlaybackEnds) {
  struct Row {
    const char* end;
    void (*run)(Doubles&);
  };
  const Row rows[] = {
      {"pause", [](Doubles& d) { play_pause(d.editor()); }},
      {"stop", [](Doubles& d) { stop_playback(d.editor()); }},
      {"stop everything", [](Doubles& d) { stop_all(d.editor()); }},
      {"player given up", [](Doubles& d) { give_up_player(d.editor()); }},
      {"take started", [](Doubles& d) { record(d.editor()); }},
      {"preview started",
       [](Doubles& d) {
         // The preview takes over only when its compile has finished, so the job is run here too.
         play_file_range(d.editor(), {});
         d.executor.finish_all();
       }},
      {"selection end",
       [](Doubles& d) {
         NoPass pass;
         // The selection of 24000 frames lasts 0.5 s, so about 13 ticks of 40 ms reach its end.
         // Thirty ticks are 1.2 s, far short of the ten-second file, so only the selection's end
         // can stop playback here.
         for (int run = 0; run < 30 && d.state.player->status().playing.load(); ++run) {
           d.clock.advance(40ms);
           tick(d.state, d.host, d.services, pass, false);
         }
       }},
  };
  for (const Row& row : rows) {
    const base::testing::TempFolder takes;
    // Starting a take writes a file, which goes to the temporary folder when there are no audio
    // devices. TMPDIR points that at this row's own folder, declared before the doubles so that it
    // outlives them.
    const testing::ScopedEnvironment takes_here{"TMPDIR", takes.path().c_str()};
    Doubles doubles;
    doubles.host.tabs.push_back(testing::file_tab(480000));
    doubles.select(0, 24000);
    play_pause(doubles.editor());
    EXPECT_FALSE(doubles.state.playing_document) << row.end << ": still compiling";
    doubles.executor.finish_all();
    ASSERT_TRUE(doubles.state.playing_document) << row.end;
    ASSERT_TRUE(doubles.state.playing()) << row.end;
    row.run(doubles);
    EXPECT_FALSE(doubles.state.playing_document) << row.end;
    // The row that records leaves a take running; finishing it closes its file before the folder
    // is removed.
    if (doubles.state.take) finish_take(doubles.editor());
  }
}

TEST(PlayingDocument, StopKeepsThePlaceAndAStoppedEditorOnlyRedraws) {
  Doubles doubles;
  doubles.host.tabs.push_back(testing::file_tab(480000));
  play_pause(doubles.editor());
  doubles.executor.finish_all();
  Player& player = *doubles.state.player;
  doubles.clock.advance(100ms);
  player.pump();
  // The engine counts frames at its own rate; to_document turns them into the document frames that
  // play_position uses.
  const std::uint64_t reached = player.to_document(player.status().position.load());
  ASSERT_GT(reached, 0u);
  stop_playback(doubles.editor());
  EXPECT_FALSE(player.status().playing.load());
  EXPECT_EQ(doubles.state.play_position, reached);
  EXPECT_TRUE(player.source) << "the document's graph stays for the next start";
  const int redraws = doubles.host.redraws;
  stop_playback(doubles.editor());
  EXPECT_EQ(doubles.host.redraws, redraws + 1);
  EXPECT_EQ(doubles.state.play_position, reached);
}

TEST(PreparedPlayback, ATabSwitchDuringTheCompileDropsTheResult) {
  Doubles doubles;
  doubles.host.tabs.push_back(testing::file_tab(480000));
  doubles.host.tabs.push_back(testing::file_tab(480000));
  play_pause(doubles.editor());
  // The job waiting now was started for the first tab, so its result no longer belongs to what the
  // user sees.
  doubles.host.active = 1;
  doubles.executor.finish_all();
  EXPECT_FALSE(doubles.state.player->source);
  EXPECT_FALSE(doubles.state.player->status().playing.load());
}

TEST(PreparedPlayback, OnlyTheLatestOfCompilesFinishingOutOfOrderCounts) {
  Doubles doubles;
  doubles.host.tabs.push_back(testing::file_tab(480000));
  ASSERT_TRUE(ensure_output_stream(doubles.state, doubles.services));
  prepare_playback(doubles.editor(), PlayStart{1000, std::nullopt});
  prepare_playback(doubles.editor(), PlayStart{2000, std::nullopt});
  // The first compile is done but its continuation waits while the second finishes completely.
  // Removing job 1 leaves the first at index 0, where it is finished last and must change nothing.
  doubles.executor.run_body(0);
  doubles.executor.finish(1);
  EXPECT_EQ(doubles.state.player->start_position, 2000u);
  doubles.executor.finish(0);
  EXPECT_EQ(doubles.state.player->start_position, 2000u);
  // One redraw for two finished compiles: the overtaken one is dropped before it touches the
  // editor.
  EXPECT_EQ(doubles.host.redraws, 1);
}

TEST(PreparedPlayback, AnEditDuringTheOnlyCompilePreparesAgain) {
  Doubles doubles;
  doubles.host.tabs.push_back(testing::file_tab(480000));
  play_pause(doubles.editor());
  // The commit changes the document revision while the compile waits, so its graph is out of date
  // when it arrives. Playback is still wanted, so a new compile is queued instead of the old graph
  // being installed.
  ASSERT_TRUE(doubles.tab().commit(testing::file_tab(240000).document(), "Cut", document::plain_view(0, 0),
                                   doubles.clock.monotonic_now()));
  doubles.executor.finish(0);
  EXPECT_FALSE(doubles.state.player->source);
  // finish took the old job out before running its continuation, so the one job left is the new
  // compile, again at index 0.
  ASSERT_EQ(doubles.executor.jobs.size(), 1u);
  doubles.executor.finish(0);
  ASSERT_TRUE(doubles.state.player->source);
  EXPECT_EQ(doubles.state.player->source->step_id, doubles.tab().document_revision);
  EXPECT_TRUE(doubles.state.player->status().playing.load());
}

TEST(PreparedPlayback, AFailedCompileIsLoggedAndShown) {
  Doubles doubles;
  doubles.host.tabs.push_back(testing::file_tab(480000));
  ASSERT_TRUE(ensure_output_stream(doubles.state, doubles.services));
  const PrepareTicket ticket = doubles.current_ticket();
  base::testing::CapturedLog log;
  // Hands the error straight to the continuation, so no compile has to be made to fail.
  on_playback_prepared(doubles.editor(), ticket, std::unexpected(base::AudioError::damaged("no clips")));
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "[WARN sound_app::editor::play] the session could not be prepared for playback: " +
                           base::AudioError::damaged("no clips").message()}));
  ASSERT_EQ(doubles.notices.shown.size(), 1u);
  EXPECT_EQ(doubles.notices.shown[0].kind, testing::ShownNotice::Kind::Error);
  EXPECT_EQ(doubles.notices.shown[0].text, "This could not be prepared for playback.");
}

TEST(PreparedPlayback, ARefusedGraphIsLoggedWithoutANotice) {
  Doubles doubles;
  doubles.host.tabs.push_back(testing::file_tab(480000));
  ASSERT_TRUE(ensure_output_stream(doubles.state, doubles.services));
  const PrepareTicket ticket = doubles.current_ticket();
  base::testing::CapturedLog log;
  // The graph is made for 44100 Hz and the engine runs at 48000, so the player refuses it.
  on_playback_prepared(doubles.editor(), ticket,
                       PreparedGraph{std::make_unique<testing::TravellingGraph>(44100), {}});
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "[WARN sound_app::editor::play] the mixer could not take the new graph: " +
                           base::AudioError::invalid_request("graph compiled for another sample rate").message()}));
  EXPECT_TRUE(doubles.notices.shown.empty());
  EXPECT_FALSE(doubles.state.player->status().playing.load());
}

TEST(RestartPlayback, RebuildsWhilePlayingAndDropsTheSourceWhileStopped) {
  for (bool playing : {true, false}) {
    Doubles doubles;
    doubles.host.tabs.push_back(testing::file_tab(480000));
    auto tap = doubles.tap_player(playing);
    restart_playback(doubles.editor());  // the same step: nothing
    EXPECT_TRUE(doubles.executor.jobs.empty());
    // The edit leaves the installed source on an old step, which is what the next restart acts on.
    ASSERT_TRUE(doubles.tab().commit(testing::file_tab(1000).document(), "Cut", document::plain_view(0, 0),
                                     doubles.clock.monotonic_now()));
    restart_playback(doubles.editor());
    // While playing, a compile is queued and the old source stays until it is done. While stopped,
    // nothing is compiled and the source is dropped, so a later play has to build a new one.
    EXPECT_EQ(doubles.executor.jobs.size(), playing ? 1u : 0u);
    EXPECT_EQ(doubles.state.player->source.has_value(), playing);
  }
}

TEST(PlayPosition, LocatesOnlyWhenAskedWhileStoppedAndSeeksWhilePlaying) {
  struct Row {
    bool playing;
    bool locate;
    std::vector<CommandKind> sent;
  };
  const Row rows[] = {
      {false, true, {CommandKind::Locate}},
      {false, false, {}},
      {true, false, {CommandKind::Seek}},
      {true, true, {CommandKind::Seek}},
  };
  // The locate flag matters only while stopped; a playing engine gets a Seek either way.
  for (const Row& row : rows) {
    Doubles doubles;
    doubles.host.tabs.push_back(testing::file_tab(480000, 24000));
    auto tap = doubles.tap_player(row.playing);
    set_play_position(doubles.editor(), 12000, row.locate);
    const auto sent = tap->drain();
    EXPECT_EQ(kinds(sent), row.sent);
    if (!sent.empty()) {
      // The file runs at 24000 Hz and the engine at 48000, so document frame 12000 is sent as
      // engine frame 24000, while play_position stays in document frames.
      EXPECT_EQ(sent[0].word1, 24000u);
    }
    EXPECT_EQ(doubles.state.play_position, 12000u);
    // A preview source takes no position.
    doubles.state.player->source->preview = true;
    set_play_position(doubles.editor(), 100, row.locate);
    EXPECT_TRUE(tap->drain().empty());
  }
}

TEST(PlayPosition, SecondsMoveWithinTheDocumentAndScrollIntoView) {
  Doubles doubles;
  doubles.host.tabs.push_back(testing::file_tab(480000));
  // 1000 pixels of 100 frames each show 100000 frames, here 0 to 100000.
  doubles.host.view = TabScroll{.start = 0, .frames_per_pixel = 100.0, .width = 1000.0f};
  doubles.state.play_position = 96000;
  seek_to_seconds(doubles.editor(), -5.0);
  EXPECT_EQ(doubles.state.play_position, 0u);
  // Negative seconds are held at frame 0, which is already in view, so nothing scrolls.
  EXPECT_EQ(doubles.host.scrolls, 0);
  // Far more frames than an integer can hold, so the value has to be limited to the document's
  // length of 480000.
  seek_to_seconds(doubles.editor(), 1e30);
  EXPECT_EQ(doubles.state.play_position, 480000u);
  // The position ends up in the middle of the view: 480000 less half of the 100000 visible frames.
  EXPECT_DOUBLE_EQ(doubles.host.view.start, 430000.0);
  EXPECT_EQ(doubles.host.redraws, 2);
}

TEST(Loop, FollowsTheSelectionOnlyWhilePlayingTheOwnDocument) {
  Doubles doubles;
  doubles.host.tabs.push_back(testing::file_tab(480000));
  doubles.settings.prefs.loop_playback = true;
  auto tap = doubles.tap_player(true);
  doubles.select(100, 200);
  update_loop(doubles.editor());
  auto sent = tap->drain();
  ASSERT_EQ(kinds(sent), (std::vector{CommandKind::SetLoop}));
  // The second and third words carry the loop's start and end, equal to the selection because file
  // and engine share one rate.
  EXPECT_EQ(sent[0].word2, 100u);
  EXPECT_EQ(sent[0].word3, 200u);
  // The source is still the tab's own document; only the playing flag changes, and that alone
  // silences the update.
  doubles.status->playing.store(0);
  update_loop(doubles.editor());
  EXPECT_TRUE(tap->drain().empty());
}

TEST(StopAll, StopsAndDropsTheSource) {
  Doubles doubles;
  doubles.host.tabs.push_back(testing::file_tab(480000));
  auto tap = doubles.tap_player(true);
  doubles.state.previewing = true;
  stop_all(doubles.editor());
  EXPECT_EQ(kinds(tap->drain()), (std::vector{CommandKind::Stop}));
  EXPECT_FALSE(doubles.state.previewing);
  EXPECT_FALSE(doubles.state.player->source);

  // Without a preview, stopping the preview only redraws.
  auto again = doubles.tap_player(true);
  // tap_player sets the engine's flag but neither previewing nor playing_document, so there is
  // nothing for this call to stop.
  stop_playback(doubles.editor());
  EXPECT_TRUE(again->drain().empty());
  EXPECT_TRUE(doubles.state.player->source);
  EXPECT_EQ(doubles.host.redraws, 1);
}

TEST(Preview, PlaysAtMostTwentySecondsOfTheFileLooped) {
  struct Row {
    std::uint64_t position;
    std::uint64_t selection_start, selection_end;
    std::uint64_t length;  // of the played stretch, in the file's frames
  };
  // 60 s at 44100 Hz.
  const Row rows[] = {
      {50 * 44100, 0, 0, 10 * 44100},
      {0, 10 * 44100, 40 * 44100, 20 * 44100},
      {0, 1000, 3000, 2000},
  };
  // At 50 s of the 60 s file 10 s are left to play. A selection of 30 s is cut to 20 s, and one of
  // 2000 frames is played whole.
  for (const Row& row : rows) {
    Doubles doubles;
    doubles.host.tabs.push_back(testing::file_tab(60 * 44100, 44100));
    doubles.state.play_position = row.position;
    doubles.select(row.selection_start, row.selection_end);
    play_file_range(doubles.editor(), {});
    ASSERT_EQ(doubles.executor.jobs.size(), 1u);
    doubles.executor.finish_all();
    Player& player = *doubles.state.player;
    ASSERT_TRUE(player.source);
    EXPECT_TRUE(player.source->preview);
    // A preview belongs to no step of the document, so its source carries 0 instead of a revision.
    EXPECT_EQ(player.source->step_id, 0u);
    EXPECT_EQ(player.source->sample_rate, 44100u);
    EXPECT_TRUE(doubles.state.previewing);
    EXPECT_TRUE(player.status().playing.load());
    // The preview starts at 0 on its own time line, wherever in the file the stretch lies.
    EXPECT_EQ(player.start_position, 0u);
    // The preview repeats its own length: played past its end, the engine is inside it again.
    const auto played = std::chrono::nanoseconds(row.length * 1'000'000'000ull / 44100) + 250ms;
    // The last row's 2000 frames last about 45 ms; with the 250 ms added that makes 295 ms, so
    // three steps of 100 ms, in which the loop comes round several times.
    for (auto passed = 0ms; passed < played; passed += 100ms) {
      doubles.clock.advance(100ms);
      player.pump();
    }
    // The engine runs at 48000 Hz and the file at 44100, so the position is converted before it is
    // held against a length in file frames.
    const std::uint64_t position = player.to_document(player.status().position.load());
    EXPECT_LT(position, row.length);
    EXPECT_GT(position, 0u);

    // The tick leaves the play position alone and a selection change sends no loop.
    const std::uint64_t kept = doubles.state.play_position;
    NoPass pass;
    // With a preview running, the engine's position says nothing about the document, so the tick
    // must not copy it into play_position.
    tick(doubles.state, doubles.host, doubles.services, pass, false);
    EXPECT_EQ(doubles.state.play_position, kept);

    // Play stops the preview and drops its graph.
    play_pause(doubles.editor());
    EXPECT_FALSE(doubles.state.previewing);
    EXPECT_FALSE(player.source);
  }
}

TEST(Preview, ShowsAFailureInItsOwnWords) {
  Doubles doubles;
  doubles.host.tabs.push_back(testing::file_tab(48000));
  ASSERT_TRUE(ensure_output_stream(doubles.state, doubles.services));
  on_file_playback_prepared(doubles.editor(), 1, 48000, std::unexpected(base::AudioError::invalid_request("no")));
  ASSERT_EQ(doubles.notices.shown.size(), 1u);
  EXPECT_EQ(doubles.notices.shown[0].kind, testing::ShownNotice::Kind::Error);
  // The notice is the error's own message, unlike a failed compile of the document, which shows a
  // fixed sentence.
  EXPECT_EQ(doubles.notices.shown[0].text, base::AudioError::invalid_request("no").message());
  EXPECT_FALSE(doubles.state.previewing);
}

TEST(Preview, NeedsAFileWithSomethingToPlay) {
  Doubles doubles;
  doubles.host.tabs.push_back(testing::file_tab(1000));
  // The position is at the end of the file and nothing is selected, so no frames are left to play.
  doubles.state.play_position = 1000;
  play_file_range(doubles.editor(), {});
  EXPECT_TRUE(doubles.executor.jobs.empty());
  Doubles session;
  // A session is not a file, so the request ends before a player is made or a job queued.
  session.host.tabs.push_back(testing::session_tab({1}));
  play_file_range(session.editor(), {});
  EXPECT_TRUE(session.executor.jobs.empty());
  EXPECT_FALSE(session.state.player);
}

}  // namespace
}  // namespace sound_app::editor::play
