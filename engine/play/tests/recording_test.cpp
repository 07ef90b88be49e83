/*
 * Takes recordings from start to end against fakes, on a fake clock. A take starts with record(),
 * moves along with tick(), and ends through a second record(), finish_take(), a lost device, the
 * loss of the player or the teardown. SilentRecording follows silent input through to the finished
 * audio, while DeviceRecording has a fake microphone and a player whose command ring can be filled
 * or read. Jobs wait in the executor until finish_all(), so a test chooses what happens before a
 * session is prepared or a take is read back. Results show in the host as an opened tab or a
 * placed clip.
 */
#include "engine/play/recording.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include <fmt/format.h>

#include "base/testing/captured_log.h"
#include "base/testing/peer_tool.h"
#include "base/testing/temp_folder.h"
#include "document/unsaved_work.h"
#include "engine/play/active_document.h"
#include "engine/play/playback_commands.h"
#include "engine/play/tests/play_doubles.h"
#include "engine/play/tick.h"
#include "engine/tests/take_frames.h"

namespace sound_app::editor::play {
namespace {

using namespace std::chrono_literals;
using engine::testing::FakeDeviceSpec;
using testing::ShownNotice;

// tick() needs a journal pass; this one does nothing because the tests here look at the take
// alone.
class NoPass final : public JournalPass {
 public:
  void run() override {}
};

// Linux lists one entry in /proc/self/task for each live thread of the process, so comparing two
// counts shows whether a thread was left running.
std::size_t thread_count() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++count;
  return count;
}

// Counts regular files at any depth; folders do not count, so an empty recordings folder still
// gives 0. A missing folder also gives 0, where the recursive iterator would throw.
std::size_t files_in(const std::filesystem::path& folder) {
  if (!std::filesystem::exists(folder)) return 0;
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) ++count;
  }
  return count;
}

// Makes a session tab whose tracks are the given pairs of id and kind. session_tab() takes only
// the ids, so the kinds are set afterwards by index, which relies on the tracks standing in the
// order of the ids. An empty list gives a session without tracks.
document::DocumentTab session_of(std::vector<std::pair<std::uint64_t, session::TrackKind>> tracks) {
  std::vector<std::uint64_t> ids;
  for (const auto& [id, kind] : tracks) ids.push_back(id);
  document::DocumentTab tab = testing::session_tab(ids);
  // The kinds are written into the first history step itself rather than committed, so the tab
  // gains no edit from this.
  auto& session = std::get<session::Session>(tab.history.steps[0].document.body);
  for (std::size_t i = 0; i < tracks.size(); ++i) session.tracks.edit(i).kind = tracks[i].second;
  return tab;
}

// The session tab, active, with the punch switch on over start..end.
void punch_over(testing::PlayDoubles& rig, document::DocumentTab tab, std::uint64_t start, std::uint64_t end) {
  rig.host.tabs.push_back(std::move(tab));
  rig.host.active = rig.host.tabs.size() - 1;
  rig.state.punch = true;
  // The start and end of the view are the selection in frames, and the punch takes its span from
  // them.
  rig.host.tabs.back().view.start = start;
  rig.host.tabs.back().view.end = end;
}

// The ASSERT guards the [0] below, but it leaves only this helper when it fails; the calling test
// goes on.
void expect_one_notice(const testing::PlayDoubles& rig, ShownNotice::Kind kind, const std::string& text) {
  ASSERT_EQ(rig.notices.shown.size(), 1u);
  EXPECT_EQ(rig.notices.shown[0].kind, kind);
  EXPECT_EQ(rig.notices.shown[0].text, text);
}

// Recording with the player's own engine and silence for input, on a fake clock.
struct SilentRecording : testing::PlayDoubles {
  // Declared before tmpdir because members are initialised in this order and tmpdir needs the
  // path. Destruction runs the other way, so the guard of the variable goes before the folder
  // does.
  base::testing::TempFolder temp;
  testing::ScopedEnvironment no_audio{"SOUND_NO_AUDIO", "1"};
  testing::ScopedEnvironment tmpdir{"TMPDIR", temp.path().c_str()};
  NoPass pass;

  PlayEditor editor() { return PlayEditor{state, host, services}; }
  // Where a silent take for a new document is written: a folder under TMPDIR with the process id
  // in its name.
  std::filesystem::path folder() const { return temp / fmt::format("sound-recordings-{}", ::getpid()); }
  // Advances the clock by 40 ms before each tick, which is 1,920 frames at 48 kHz. A span that is
  // no multiple of 40 ms is rounded up: 100 ms gives three ticks.
  void run_for(std::chrono::milliseconds span) {
    for (auto passed = 0ms; passed < span; passed += 40ms) {
      clock.advance(40ms);
      tick(state, host, services, pass, false);
    }
  }
};

// A device input and a player whose commands the test holds back.
struct DeviceRecording : testing::PlayDoubles {
  base::testing::TempFolder home;
  // The null value unsets the variable, so that the fake devices are used rather than silence.
  testing::ScopedEnvironment devices_wanted{"SOUND_NO_AUDIO", nullptr};
  testing::ScopedEnvironment home_folder{"HOME", home.path().c_str()};
  // The receiving end of the player's command ring. Commands stay in the ring until a test drains
  // them here.
  std::unique_ptr<testing::CommandTap> tap;

  DeviceRecording() {
    // An empty list of output ranges makes this a microphone and nothing else. The tapped player
    // opens no fake stream, so the first entry in devices.streams is the input of the take.
    devices.specs = {FakeDeviceSpec{.uid = "mic", .name = "Mic",
                                    .output_ranges = std::vector<engine::ConfigRange>{},
                                    .input_ranges = std::vector{engine::testing::range(1, engine::SampleFormat::F32, 48000, 48000)}}};
    devices.default_input = 0;
    auto tapped = testing::tapped_player(48000, clock);
    tap = std::move(tapped.tap);
    state.player.emplace(std::move(tapped.player));
  }
  PlayEditor editor() { return PlayEditor{state, host, services}; }
  document::DocumentTab& tab() { return host.tabs.at(*host.active); }
  void record_onto_a_dialogue_track() {
    host.tabs.push_back(session_of({{3, session::TrackKind::Dialogue}}));
    host.active = 0;
    record(editor());
  }
  // Fills the command ring until exactly this many further commands fit, as nothing drains it
  // meanwhile. It has to start from an empty ring, or a send fails early, and room must not exceed
  // the capacity because the subtraction is unsigned.
  void leave_room(std::size_t room) {
    for (std::size_t i = 0; i < engine::kCommandRingCapacity - room; ++i) {
      ASSERT_TRUE(state.player->send(engine::EngineCommand::of(engine::CommandKind::Locate)));
    }
  }
};

// With no tab open the take becomes a new document: the file is written first, then a job reads it
// back and the host opens the result.
TEST(RecordNewDocument, GrowsWithSilenceAndOpensAsAFloatWavTab) {
  SilentRecording rig;
  record(rig.editor());
  ASSERT_TRUE(rig.state.take);
  const RecordingTake& take = *rig.state.take;
  EXPECT_EQ(take.target, TakeTarget::NewDocument);
  EXPECT_EQ(take.input_rate, 48000u);
  EXPECT_EQ(take.recorder.channels, 1);
  EXPECT_EQ(take.path.parent_path(), rig.folder());
  // lstat reports on the entry itself and follows no link, so this is the mode of the file the
  // take made, open to its owner alone.
  struct stat status{};
  ASSERT_EQ(::lstat(take.path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  ASSERT_TRUE(rig.state.player->source);
  EXPECT_TRUE(rig.state.player->source->preview);

  rig.run_for(2000ms);
  ASSERT_TRUE(rig.state.take);
  EXPECT_EQ(rig.state.take->envelope.size(), 50u);  // slots 0 to 49 after 1.96 s of capture
  // Copied out because the next record() ends the take, and the path is needed once more at the
  // end.
  const auto path = rig.state.take->path;
  record(rig.editor());  // the same action ends it
  EXPECT_FALSE(rig.state.take);
  // The take leaves the state as soon as it ends. Reading the file back is a job, and no tab opens
  // until that job has run.
  ASSERT_EQ(rig.executor.jobs.size(), 1u);
  rig.executor.finish_all();

  ASSERT_EQ(rig.host.opened.size(), 1u);
  const auto& [opened, origin] = rig.host.opened[0];
  EXPECT_EQ(origin, 255);
  EXPECT_EQ(opened.save_format,
            document::SaveFormat{audio::ExportFormat{audio::ExportFormat::Wav{audio::PcmDepth::Float32}}});
  const auto& audio = *std::get<document::SoundFile>(opened.history.current_step().document.body).audio;
  EXPECT_EQ(audio.channels.size(), 1u);
  // 50 ticks of 1,920 frames. The tick that starts the capture already feeds its 40 ms, so the
  // audio lasts the full 2 s although the envelope has measured 1.96 s.
  EXPECT_EQ(audio.channels[0].size(), 96000u);
  EXPECT_EQ(rig.settings.lesson_steps, (std::vector<std::string>{"record"}));
  // Silence is quiet: the notice leads to the audio settings instead of naming the file.
  ASSERT_FALSE(rig.notices.shown.empty());
  const ShownNotice& quiet = rig.notices.shown.back();
  EXPECT_EQ(quiet.kind, ShownNotice::Kind::WithAction);
  EXPECT_EQ(quiet.text, "Your microphone sounds very quiet. Check the input in Settings.");
  EXPECT_EQ(quiet.action_label, "Open Settings");
  quiet.action();
  EXPECT_EQ(rig.settings.pages_shown, (std::vector<std::string>{"Audio"}));
  // The tab is opened from the recorded file, which stays on disk.
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST(TakeWatch, KeepsOneLevelPer40MillisecondsUpToTwelveHours) {
  SilentRecording rig;
  record(rig.editor());
  rig.run_for(40ms);  // the capture begins
  ASSERT_TRUE(rig.state.take->capture_start);
  rig.run_for(10s);
  // 10 s / 40 ms = 250 slots since the capture began, and the slot now being filled makes 251.
  EXPECT_EQ(rig.state.take->envelope.size(), 251u);
  // Moving the start back makes the take look 13 hours old without running the ticks. Twelve hours
  // hold 12 × 3600 × 25 = 1,080,000 slots and the envelope stops one past that, where 13 hours
  // would need 1,170,000.
  rig.state.take->capture_start->first -= 13h;
  rig.run_for(40ms);
  EXPECT_EQ(rig.state.take->envelope.size(), 1'080'001u);
  finish_take(rig.editor());
}

TEST(TakeWatch, FeedsAtMostHalfASecondOfSilenceARun) {
  SilentRecording rig;
  record(rig.editor());
  rig.run_for(40ms);
  // The next tick finds 2.04 s gone by at once but feeds only 0.5 s, which is 24,000 frames, on
  // top of the 1,920 from the first tick.
  rig.clock.advance(2s);
  rig.run_for(40ms);
  finish_take(rig.editor());
  rig.executor.finish_all();
  ASSERT_EQ(rig.host.opened.size(), 1u);
  const auto& audio = *std::get<document::SoundFile>(rig.host.opened[0].first.history.current_step().document.body).audio;
  EXPECT_EQ(audio.channels[0].size(), 1920u + 24000u);
}

TEST(TakeWatch, ALostOutputFinishesTheTakeAndDropsThePlayer) {
  DeviceRecording rig;
  rig.record_onto_a_dialogue_track();
  ASSERT_TRUE(rig.state.take);
  // The player learns of a lost output through this flag. The tick has to end the take as well as
  // drop the player; streams[0] below is the microphone, which goes with the take.
  rig.state.player->stream_status()->lost.store(true);
  base::testing::CapturedLog log;
  NoPass pass;
  tick(rig.state, rig.host, rig.services, pass, false);
  EXPECT_FALSE(rig.state.take);
  EXPECT_FALSE(rig.state.player);
  EXPECT_TRUE(rig.devices.streams[0]->dropped);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"[WARN sound_app::editor::play] the output device was lost"}));
}

TEST(TakeWatch, ALostInputFinishesTheTake) {
  DeviceRecording rig;
  rig.record_onto_a_dialogue_track();
  ASSERT_TRUE(rig.state.take);
  // Only the input is lost here, so the take and its stream go while the player stays.
  rig.state.take->input->status->lost.store(true);
  NoPass pass;
  tick(rig.state, rig.host, rig.services, pass, false);
  EXPECT_FALSE(rig.state.take);
  EXPECT_TRUE(rig.state.player);
  EXPECT_TRUE(rig.devices.streams[0]->dropped);
}

// An error raised by the capture stream must reach the log exactly once, whether a tick comes next
// or the take ends first by being finished or torn down.
TEST(TakeWatch, LogsWhatTheInputStreamReported) {
  struct Case {
    const char* name;
    void (*then)(DeviceRecording&);
  };
  const Case cases[] = {
      {"the next tick", [](DeviceRecording& rig) {
         NoPass pass;
         tick(rig.state, rig.host, rig.services, pass, false);
       }},
      {"finishing the take at once", [](DeviceRecording& rig) { finish_take(rig.editor()); }},
      {"the editor's teardown", [](DeviceRecording& rig) { close_take_at_teardown(rig.state); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceRecording rig;
    rig.record_onto_a_dialogue_track();
    ASSERT_TRUE(rig.state.take);
    ASSERT_EQ(rig.devices.streams.at(0)->direction, engine::Direction::Input);
    // Opened after the start and before the error, so that it holds nothing but what the error
    // causes.
    base::testing::CapturedLog log;
    rig.devices.streams[0]->raise(engine::DeviceError{engine::DeviceErrorKind::Backend, "the capture driver stopped"});
    c.then(rig);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"[WARN audio] audio stream: the capture driver stopped"}));
  }
}

TEST(RecordStart, ASessionThatCannotPlayEndsItsTake) {
  DeviceRecording rig;
  rig.record_onto_a_dialogue_track();
  ASSERT_TRUE(rig.state.take);
  const auto path = rig.state.take->path;
  // Carries the latest serial and the present revision of the tab, so the failure counts as the
  // answer to the prepare this take is waiting for and not as an outdated one.
  const PrepareTicket ticket{.serial = rig.state.latest_prepare, .range = PlayStart{}, .tab_id = 1,
                             .step_id = rig.tab().document_revision, .sample_rate = 48000};
  base::testing::CapturedLog log;
  on_playback_prepared(rig.editor(), ticket, std::unexpected(base::AudioError::damaged("a clip is missing")));
  EXPECT_FALSE(rig.state.take);
  // Nothing has been captured yet, so the file goes together with the take.
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(log.lines, (std::vector<std::string>{"[WARN sound_app::editor::play] recording could not start: " +
                                                 base::AudioError::damaged("a clip is missing").message()}));
  expect_one_notice(rig, ShownNotice::Kind::Error, "Recording could not start.");
}

TEST(TakeWatch, SeeksAndLoopsWaitForTheTake) {
  DeviceRecording rig;
  rig.host.tabs.push_back(session_of({{3, session::TrackKind::Dialogue}}));
  rig.host.active = 0;
  rig.state.play_position = 100;
  record(rig.editor());
  // Throws away what the start sent. The second drain then shows only commands added by the three
  // calls that follow, and there must be none.
  rig.tap->drain();
  set_play_position(rig.editor(), 0, true);
  seek_to_seconds(rig.editor(), 5.0);
  update_loop(rig.editor());
  EXPECT_EQ(rig.state.play_position, 100u);
  EXPECT_TRUE(rig.tap->drain().empty());
  finish_take(rig.editor());
}

TEST(RecordNewDocument, ReplacesOnlyTheEmptyTabItWasMadeFor) {
  SilentRecording rig;
  rig.host.tabs.push_back(testing::file_tab(0));
  rig.host.tabs.push_back(testing::file_tab(1000));
  // The empty tab has origin 7, which must pass to the tab that takes its place, whichever tab is
  // active by then.
  rig.host.origins = {7, 9};
  rig.host.active = 0;
  record(rig.editor());
  rig.run_for(200ms);
  finish_take(rig.editor());
  // The user moves to the other tab while the take is read back.
  rig.host.active = 1;
  rig.executor.finish_all();
  ASSERT_EQ(rig.host.tabs.size(), 2u);
  // With the empty tab removed, the 1,000-frame tab stands at index 0. Its revision is still 1, so
  // the take has not touched the tab the user moved to.
  EXPECT_EQ(rig.host.tabs[0].document_revision, 1u);
  EXPECT_EQ(document_length(rig.host.tabs[0]), 1000u);
  EXPECT_EQ(rig.host.removed, 1);
  ASSERT_EQ(rig.host.opened.size(), 1u);
  EXPECT_EQ(rig.host.opened[0].second, 7);
}

TEST(RecordSession, PunchesInAfterTheTwoSecondPrerollAndPlacesTheClip) {
  SilentRecording rig;
  // Track 5 comes first but is a music track; the take has to choose the dialogue track 7.
  punch_over(rig, session_of({{5, session::TrackKind::Music}, {7, session::TrackKind::Dialogue}}), 480000, 720000);
  record(rig.editor());
  ASSERT_TRUE(rig.state.take);
  EXPECT_EQ(rig.state.take->target, TakeTarget::PunchedTrack);
  EXPECT_EQ(rig.state.take->track_id, 7u);
  // Runs the prepare job, after which playback starts two seconds before the punch: 480,000 - 2 ×
  // 48,000 = 384,000.
  rig.executor.finish_all();
  EXPECT_EQ(rig.state.player->start_position, 384000u);

  // The take ends by itself at 720,000 + 24,000 = 744,000. From 384,000 that is 360,000 frames, or
  // about 188 ticks; the limit of 400 only keeps a take that does not end from looping forever.
  for (int run = 0; run < 400 && rig.state.take; ++run) rig.run_for(40ms);
  EXPECT_FALSE(rig.state.take);  // ended half a second after the punch end
  EXPECT_GE(rig.state.play_position, 744000u);
  ASSERT_EQ(rig.host.placed.size(), 1u);
  const TakePlacement& placed = rig.host.placed[0];
  EXPECT_EQ(placed.label, "Record");
  EXPECT_EQ(placed.target, TakeTarget::PunchedTrack);
  EXPECT_EQ(placed.punch, (FrameSpan{480000, 720000}));
  EXPECT_EQ(placed.track_id, 7u);
  // The clip starts at the punch and not at the preroll, so what was played before the punch takes
  // no room in it.
  EXPECT_EQ(placed.clip_start, 480000u);
  EXPECT_NEAR(static_cast<double>(placed.clip_length), 240000.0, 2 * 1920.0);
  EXPECT_EQ(placed.media.frames, placed.clip_length);
  EXPECT_EQ(placed.clip_name, placed.media.path.filename().string());
}

// A refusal has to come before a file is made, hence the count of 0 files in both rows. The second
// row has a track and the punch switch on, but no selection to punch over.
TEST(RecordSession, RefusesWithoutATrackOrWithoutAPunchSelection) {
  struct Row {
    bool tracks;
    bool punch;
    std::string notice;
  };
  const Row rows[] = {
      {false, false, "Add a track to record onto."},
      {true, true, "Select the part of the timeline to record over first."},
  };
  for (const Row& row : rows) {
    SilentRecording rig;
    rig.host.tabs.push_back(row.tracks ? session_of({{3, session::TrackKind::Music}}) : session_of({}));
    rig.host.active = 0;
    rig.state.punch = row.punch;
    record(rig.editor());
    EXPECT_FALSE(rig.state.take);
    expect_one_notice(rig, ShownNotice::Kind::Plain, row.notice);
    EXPECT_EQ(files_in(rig.temp.path()), 0u);
  }
}

// A session take captures nothing until its prepare job has run, and here it never runs. A take
// without frames leaves neither a file nor a clip, just the notice.
TEST(RecordSession, AnEmptyTakeIsDeleted) {
  SilentRecording rig;
  rig.host.tabs.push_back(session_of({{3, session::TrackKind::Music}}));
  rig.host.active = 0;
  record(rig.editor());
  finish_take(rig.editor());  // during the compile: nothing captured
  EXPECT_EQ(files_in(rig.temp.path()), 0u);
  ASSERT_FALSE(rig.notices.shown.empty());
  EXPECT_EQ(rig.notices.shown.back().text, "Nothing was recorded.");
  EXPECT_TRUE(rig.host.placed.empty());
}

// Giving up the player has to finish the running take too; otherwise the take would stay in the
// state with nothing to play against.
TEST(RecordSession, GivingUpThePlayerMidTakeKeepsTheTake) {
  SilentRecording rig;
  rig.host.tabs.push_back(session_of({{3, session::TrackKind::Dialogue}}));
  rig.host.active = 0;
  record(rig.editor());
  rig.executor.finish_all();
  rig.run_for(400ms);
  give_up_player(rig.editor());
  EXPECT_FALSE(rig.state.player);
  EXPECT_FALSE(rig.state.take);
  // A session take is placed as soon as it ends, with no further job, unlike a new document, which
  // waits to be read back.
  ASSERT_EQ(rig.host.placed.size(), 1u);
  EXPECT_GT(rig.host.placed[0].clip_length, 0u);
}

// An editor that goes mid-take: the writer drains and closes the file before anything it was
// started with goes, the header counts every frame written, and sox reads exactly those.
TEST(RecordTeardown, AnEditorGoingMidTakeLeavesTheTakeWholeInItsFolder) {
  ORV_REQUIRE_PEER_TOOL("sox");
  SilentRecording rig;
  record(rig.editor());
  rig.run_for(1000ms);
  ASSERT_TRUE(rig.state.take);
  const std::filesystem::path path = rig.state.take->path;
  // The teardown is handed only the state, with no host or services, so it cannot open a tab or
  // place a clip. It closes the file and lets the player go.
  close_take_at_teardown(rig.state);
  EXPECT_FALSE(rig.state.take);
  EXPECT_FALSE(rig.state.player);

  const auto frames = engine::testing::take_frames(path);
  ASSERT_TRUE(frames.has_value());
  // 1,000 ms make 25 ticks of 1,920 frames.
  EXPECT_EQ(frames->counted, 48000u);
  // The RIFF size leaves out the 8 bytes of its own tag and length, so a 44-byte header adds 44 -
  // 8 = 36 to the data.
  EXPECT_EQ(frames->riff_size, frames->data_bytes + 36);
  EXPECT_EQ(frames->held, frames->counted);
  EXPECT_EQ(engine::testing::sox_frames(path), frames->counted);
}

TEST(TakeWatch, ATakeThatRecordsIsUnsavedWork) {
  SilentRecording rig;
  // The flag is shared by the whole process, so it is cleared first to keep out a value from
  // another test. Passing true to tick() below makes it bring the flag up to date.
  document::UNSAVED_WORK.store(false);
  record(rig.editor());
  tick(rig.state, rig.host, rig.services, rig.pass, true);
  EXPECT_TRUE(document::UNSAVED_WORK.load());
  finish_take(rig.editor());
  tick(rig.state, rig.host, rig.services, rig.pass, true);
  EXPECT_FALSE(document::UNSAVED_WORK.load());
}

TEST(RecordSession, FinishingWithoutAPlayerStillPlacesTheTake) {
  SilentRecording rig;
  rig.host.tabs.push_back(session_of({{3, session::TrackKind::Dialogue}}));
  rig.host.active = 0;
  record(rig.editor());
  rig.executor.finish_all();
  rig.run_for(400ms);
  // The captured frames alone must be enough to place the clip, even when the player has gone
  // before the take ends.
  rig.state.player.reset();
  finish_take(rig.editor());
  ASSERT_EQ(rig.host.placed.size(), 1u);
}


// The start sends several engine commands, and a full ring can refuse one midway. With room for 0,
// 1 or 2 commands the first, second or third is refused, the third with monitoring on. What was
// set up by then has to be undone: the file, the input stream and any thread started for the take.
TEST(RecordStart, ARefusedEngineCommandLeavesNothingBehind) {
  struct Row {
    std::size_t room;
    bool monitor;
  };
  const Row rows[] = {{0, false}, {1, false}, {2, true}};
  for (const Row& row : rows) {
    DeviceRecording rig;
    rig.settings.prefs.monitor = row.monitor;
    // Counted before the start, so that an equal count afterwards shows no thread of the failed
    // take living on.
    const std::size_t threads = thread_count();
    rig.leave_room(row.room);
    base::testing::CapturedLog log;
    record(rig.editor());
    EXPECT_FALSE(rig.state.take) << row.room;
    EXPECT_EQ(files_in(rig.home.path()), 0u) << row.room;
    // The input was already open when the command was refused, so the stream must exist and be
    // dropped.
    ASSERT_EQ(rig.devices.streams.size(), 1u);
    EXPECT_TRUE(rig.devices.streams[0]->dropped);
    EXPECT_EQ(thread_count(), threads);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "[WARN sound_app::editor::play] recording could not start: " +
                                base::AudioError::device("the audio thread is not keeping up").message());
    expect_one_notice(rig, ShownNotice::Kind::Error, "Recording could not start.");
  }
}

TEST(RecordStart, ARefusedPunchEndsTheStart) {
  DeviceRecording rig;
  punch_over(rig, session_of({{3, session::TrackKind::Dialogue}}), 480000, 720000);
  rig.leave_room(2);  // the capture target and the recording switch go out; the punch does not
  base::testing::CapturedLog log;
  record(rig.editor());
  EXPECT_FALSE(rig.state.take);
  // No prepare job may be left waiting for a take that is gone.
  EXPECT_TRUE(rig.executor.jobs.empty());
  EXPECT_EQ(files_in(rig.home.path()), 0u);
  ASSERT_GE(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "[WARN sound_app::editor::play] the punch span could not be set: " +
                              base::AudioError::device("the audio thread is not keeping up").message());
  expect_one_notice(rig, ShownNotice::Kind::Error, "Recording could not start.");
}

TEST(RecordStart, WithoutAMicrophoneSaysSo) {
  DeviceRecording rig;
  // Both have to go, since the default input is an index into the list of devices.
  rig.devices.specs.clear();
  rig.devices.default_input.reset();
  record(rig.editor());
  EXPECT_FALSE(rig.state.take);
  expect_one_notice(rig, ShownNotice::Kind::Error, "No microphone was found.");
}

TEST(RecordStart, MonitorsOnlyAtTheEngineRate) {
  DeviceRecording rig;
  // The microphone offers 44,100 Hz against the player's 48,000 Hz. The take still runs, at the
  // microphone's own rate and with its two channels; only the monitoring is left out, and a notice
  // says so.
  rig.devices.specs[0].input_ranges = std::vector{engine::testing::range(2, engine::SampleFormat::F32, 44100, 44100)};
  rig.devices.specs[0].default_rate = 44100;
  rig.settings.prefs.monitor = true;
  record(rig.editor());
  ASSERT_TRUE(rig.state.take);
  EXPECT_EQ(rig.state.take->input_rate, 44100u);
  EXPECT_EQ(rig.state.take->recorder.channels, 2);
  EXPECT_TRUE(rig.state.unmonitored_take);
  EXPECT_FALSE(rig.state.player->handle().monitor_installed());
  // A new document recorded from a device goes to the music folder under HOME, not to the
  // temporary folder that silent takes use.
  EXPECT_EQ(rig.state.take->path.parent_path(), rig.home / "Music" / "Orvandel Recordings");
  ASSERT_FALSE(rig.notices.shown.empty());
  EXPECT_EQ(rig.notices.shown.back().text,
            "Hear yourself is off for this take: the microphone and the speakers run at different sample rates.");
  finish_take(rig.editor());
}

// Without a measured loudness only the peak counts: 0.0056 passes although the loudness reads -80.
// With one, either value can warn: -50.5 is too low despite a peak of 0.5, exactly -50.0 passes,
// and a peak of 0 warns even at -10.
TEST(QuietInput, WarnsBelowThePeakOrTheLoudnessFloor) {
  struct Row {
    bool measured;
    float peak;
    double loudness;
    bool quiet;
  };
  const Row rows[] = {
      {false, 0.0055f, 0.0, true}, {false, 0.0056f, -80.0, false}, {true, 0.5f, -50.5, true},
      {true, 0.5f, -50.0, false},  {true, 0.0f, -10.0, true},
  };
  for (const Row& row : rows) {
    testing::PlayDoubles doubles;
    PlayEditor editor{doubles.state, doubles.host, doubles.services};
    EXPECT_EQ(warn_if_quiet_input(editor, row.measured, row.peak, row.loudness), row.quiet) << row.peak;
    EXPECT_EQ(doubles.notices.shown.size(), row.quiet ? 1u : 0u);
  }
}

}  // namespace
}  // namespace sound_app::editor::play
