// The editor's playback wiring: the play operations reach the editor's tabs, notices,
// settings, background executor, journal pass and finish handlers.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "actions/action_types.h"
#include "base/testing/manual_clock.h"
#include "base/testing/peer_tool.h"
#include "base/testing/temp_folder.h"
#include "document/unsaved_work.h"
#include "editor/play/editor_play.h"
#include "editor/tests/editor_doubles.h"
#include "engine/device_key.h"
#include "engine/play/recording.h"
#include "engine/play/tests/play_doubles.h"
#include "engine/tests/fake_devices.h"
#include "engine/tests/take_frames.h"
#include "ui/input/dispatch.h"

namespace sound_app::editor {
namespace {

using namespace std::chrono_literals;
using testing::EditorFixture;

// An editor with its play links on the fake device library, its own engine and a manual clock.
class EditorPlayback : public ::testing::Test {
 protected:
  // The flag is global to the process and tests here store to it, so clearing it on teardown keeps
  // one test's value from leaking into the next.
  ~EditorPlayback() override { document::UNSAVED_WORK.store(false); }

  // One run of the editor's tick after `step` on the app's clock.
  void tick(bool slow, std::chrono::nanoseconds step = 40ms) {
    // The clock moves before the tick runs, so the tick sees `step` as time already elapsed. With
    // the default of 40 ms, 25 ticks make one second.
    fx.h.advance(step);
    fx.run([&](Editor& e, EditorContext& cx) { e.tick(slow, cx); });
  }

  // Opens a session with one track, starts a take onto it and records for 25 ticks.
  void record_onto_a_session() {
    fx.open(testing::session_tab(1));
    fx.run([](Editor& e, EditorContext& cx) { e.record(cx); });
    // A failed ASSERT returns from this helper alone; the calling test goes on. A caller whose
    // next step depends on the take finds out through its own expectations.
    ASSERT_TRUE(fx.read().play.take.has_value());
    // Passing false keeps these ticks from being journal runs, so the second of recording (25 × 40
    // ms) does not touch the unsaved-work flag.
    for (int run = 0; run < 25; ++run) tick(false);
  }

  // Member order matters from here on. Both variables and the folder must be in place before `fx`
  // builds its editor, and `tmpdir` reads the path of `takes`. Destruction runs in reverse, so the
  // editor goes first, while its folder, environment and devices still exist.
  play::testing::ScopedEnvironment no_audio{"SOUND_NO_AUDIO", "1"};
  base::testing::TempFolder takes;  // where the takes of a run without audio go
  play::testing::ScopedEnvironment tmpdir{"TMPDIR", takes.path().c_str()};
  engine::testing::FakeDeviceLibrary devices;
  // This stays the last member: it holds the address of `devices`, which therefore has to be
  // constructed earlier and destroyed later.
  EditorFixture fx{{.real_playback = true, .devices = &devices}};
};

// Follows one file from play to stop: play_pause creates the player, the compiled source carries
// the id of the tab it came from, ticks move the position, and a second play_pause pauses.
TEST_F(EditorPlayback, PlaysTheActiveFileThroughItsOwnEngineAndFollowsThePosition) {
  fx.open(testing::file_tab(96000));
  fx.run([](Editor& e, EditorContext& cx) { e.play_pause(cx); });
  ASSERT_TRUE(fx.read().play.player.has_value());
  EXPECT_EQ(fx.shell.lessons, std::vector<std::string>{"listen"});
  // The compile's continuation installed the graph and started the transport.
  ASSERT_TRUE(fx.read().play.player->source.has_value());
  EXPECT_EQ(fx.read().play.player->source->tab_id, fx.tab(0).id);

  // The two ticks advance the clock by 400 ms together. The checks below ask just for a position
  // strictly inside the file, so they do not depend on how many frames were rendered in that time.
  tick(false, 200ms);
  tick(false, 200ms);
  const std::uint64_t position = fx.read().play.play_position;
  EXPECT_GT(position, 0u);
  EXPECT_LT(position, 96000u);

  // Pausing keeps the place; stopping everything through the documents' seam too.
  fx.run([](Editor& e, EditorContext& cx) { e.play_pause(cx); });
  // Pausing clears the playing flag but leaves the player in place. The difference from stop_all
  // shows below: that call also drops the source, so no graph stays attached to the tab.
  EXPECT_FALSE(fx.read().play.player->status().playing.load());
  fx.run([](Editor& e, EditorContext& cx) { e.services.playback->stop_all(cx); });
  EXPECT_FALSE(fx.read().play.player->source.has_value());
}

// Escape and the rack's preview button end whatever plays, the file's own playback as much as a
// preview; only once nothing plays does Escape deselect and the button start a preview.
TEST_F(EditorPlayback, EscapeAndThePreviewButtonStopWhatPlays) {
  enum class Playing : std::uint8_t { Preview, Document, Nothing };
  struct Row {
    const char* name;
    Playing playing;
  };
  const dsp::RackItem amplify{dsp::RackEffectId::Amplify, {}, true};
  // Three states times two ways of stopping give six runs, each with its own editor, so no
  // playback or selection carries over from the run before. The device library is the fixture's
  // and is shared by them all.
  for (const Row& row : {Row{"previewing", Playing::Preview}, Row{"playing", Playing::Document},
                         Row{"stopped", Playing::Nothing}}) {
    for (const bool escape : {true, false}) {
      SCOPED_TRACE(fmt::format("{}, {}", row.name, escape ? "escape" : "preview button"));
      EditorFixture f{{.real_playback = true, .devices = &devices}};
      document::DocumentTab tab = testing::file_tab(96000);
      tab.rack = {amplify};
      f.open(std::move(tab));
      f.run([&](Editor& e, EditorContext& cx) {
        // The selection is what tells stopping from deselecting. Without it the check that Escape
        // deselects would pass on a tab that had nothing selected.
        e.set_selection(document::plain_view(0, 48000), cx);
        if (row.playing == Playing::Preview) e.play_file_range({amplify}, cx);
        if (row.playing == Playing::Document) e.play_pause(cx);
      });
      // Guards the setup: if playback had failed to start, the later checks that it stopped would
      // pass without proving anything.
      ASSERT_EQ(f.read().play.playing(), row.playing != Playing::Nothing);
      if (escape) {
        // Escape is tested as the Cancel action sent through the window, so the routing of the
        // action to the editor is covered too. The button's path calls the editor's method
        // directly.
        ui::dispatch_action(f.h.window(), f.h.app(), sound::Cancel());
      } else {
        f.run([](Editor& e, EditorContext& cx) { e.toggle_rack_preview(cx); });
      }
      const play::PlayState& play = f.read().play;
      // `play.player` is dereferenced just in the rows where something was started. In the stopped
      // row nothing has created a player before the key or button, so that row looks at the
      // selection or the preview flag instead.
      if (row.playing != Playing::Nothing) {
        EXPECT_FALSE(play.playing());
        EXPECT_FALSE(play.player->status().playing.load());
        EXPECT_FALSE(f.tab(0).view.selection_empty()) << "stopping keeps the selection";
      } else if (escape) {
        EXPECT_TRUE(f.tab(0).view.selection_empty());
      } else {
        EXPECT_TRUE(play.previewing);
      }
    }
  }
}

// An edit of the played document rebuilds what plays while it plays; a paused transport
// compiles again only at the next start.
TEST_F(EditorPlayback, AnEditRebuildsThePlayedGraphOnlyWhilePlaying) {
  for (const bool playing : {true, false}) {
    // Closing index 0 until the list is empty works for any number of tabs, since the remaining
    // ones move down. The second pass needs it, because the checks read tab 0, which has to be the
    // file opened next.
    fx.run([](Editor& e, EditorContext& cx) {
      while (!e.tabs.empty()) e.close_tab(0, cx);
    });
    fx.open(testing::file_tab(96000));
    fx.run([](Editor& e, EditorContext& cx) { e.play_pause(cx); });
    const std::uint64_t before = fx.tab(0).document_revision;
    // The source's `step_id` records the document revision it was compiled from. Comparing it with
    // the tab's revision therefore shows whether the graph was rebuilt.
    ASSERT_EQ(fx.read().play.player->source->step_id, before);
    // play_pause toggles, so this second call pauses the transport that the first one started.
    if (!playing) fx.run([](Editor& e, EditorContext& cx) { e.play_pause(cx); });
    fx.commit_edit();
    // The rebuild finishes through queued work, so the queue has to drain before `step_id` is
    // read.
    fx.settle();
    const std::uint64_t after = fx.tab(0).document_revision;
    ASSERT_NE(after, before);
    // While playing, the source has moved on to the revision after the edit. While paused it still
    // names the revision from before, although the document has changed.
    EXPECT_EQ(fx.read().play.player->source->step_id, playing ? after : before) << playing;
    EXPECT_EQ(fx.read().play.player->status().playing.load() != 0, playing);
  }
}

TEST_F(EditorPlayback, ATakeOnASessionTrackBecomesAClipUnderTheRecordStep) {
  record_onto_a_session();
  // record toggles like play_pause: the first call, in the helper, started the take and this one
  // ends it. The clip and its media are in the session as soon as `run` returns.
  fx.run([](Editor& e, EditorContext& cx) { e.record(cx); });
  EXPECT_FALSE(fx.read().play.take.has_value());

  const session::Session& placed = *fx.tab(0).session();
  // One take gives one clip on the track and one media entry. The length check rules out an empty
  // clip, which the count alone would accept.
  ASSERT_EQ(placed.tracks[0].clips.size(), 1u);
  EXPECT_GT(placed.tracks[0].clips[0].length, 0u);
  EXPECT_EQ(placed.media.size(), 1u);
  EXPECT_EQ(fx.tab(0).history.current_step().label.text(), "Record");
  EXPECT_EQ(fx.shell.lessons.back(), "record");
}

// A close request mid-take finishes the take before anything else, so the session it went into
// is unsaved work that the review asks about.
TEST_F(EditorPlayback, ACloseRequestMidTakeFinishesItAndAsksAboutTheSessionItWentInto) {
  record_onto_a_session();

  // The queued answer is the index of the button to press, so the single prompt is answered with
  // Cancel and the close has to be refused.
  fx.panels->prompt_answers = {2};  // Cancel
  // It starts as true, so the false expected below can only come from on_close_request.
  bool may_close = true;
  fx.run([&](Editor& e, EditorContext& cx) { may_close = e.on_close_request(cx); });
  fx.settle();
  EXPECT_FALSE(may_close);
  EXPECT_FALSE(fx.read().play.take.has_value());
  // The Record step is there although the user cancelled: placing the take comes before the
  // question and is not undone by the answer. It is also what makes the session dirty enough to be
  // asked about.
  EXPECT_EQ(fx.tab(0).history.current_step().label.text(), "Record");
  ASSERT_EQ(fx.panels->prompts.size(), 1u);
  EXPECT_EQ(fx.panels->prompts[0].message, "Save the changes to “s.zsound”?");
}

// An editor that goes mid-take on no close or quit path (its window torn down with it): the
// writer is stopped and joined before the editor's members go, and the take's file is whole.
TEST(EditorTeardown, AnEditorGoingMidTakeLeavesItsTakeWhole) {
  ORV_REQUIRE_PEER_TOOL("sox");
  // These locals follow the fixture's order for the same reason, and they also outlive the
  // explicit reset below, so the take's file can still be read once the editor is gone.
  base::testing::TempFolder temp;
  const play::testing::ScopedEnvironment no_audio("SOUND_NO_AUDIO", "1");
  const play::testing::ScopedEnvironment tmpdir("TMPDIR", temp.path().c_str());
  engine::testing::FakeDeviceLibrary devices;
  // Held by pointer so that the test can destroy the editor at a chosen moment and go on to look
  // at the file.
  auto fx = std::make_unique<EditorFixture>(testing::EditorFixtureOptions{.real_playback = true, .devices = &devices});
  fx->run([](Editor& e, EditorContext& cx) { e.record(cx); });
  ASSERT_TRUE(fx->read().play.take.has_value());
  // The path is copied out now, because the play state that holds it is destroyed together with
  // the editor.
  const std::filesystem::path take = fx->read().play.take->path;
  for (int run = 0; run < 25; ++run) {
    fx->h.advance(40ms);
    fx->run([](Editor& e, EditorContext& cx) { e.tick(false, cx); });
  }
  // No second record call and no close request comes first: the destructor alone has to end the
  // take.
  fx.reset();

  const auto frames = engine::testing::take_frames(take);
  ASSERT_TRUE(frames.has_value()) << take;
  // Three numbers must agree: the frames the file counts, the frames it holds and the frames sox
  // reads. Requiring more than zero first keeps an empty file from passing.
  EXPECT_GT(frames->counted, 0u);
  EXPECT_EQ(frames->held, frames->counted);
  EXPECT_EQ(engine::testing::sox_frames(take), frames->counted);
}

// Unlike the fixture, this editor gets neither a device library nor the variable set to 1.
// Pressing play must leave no player behind and report the failure as one error notice.
TEST(EditorWithoutDevices, PlayingShowsWhyNothingPlays) {
  const play::testing::ScopedEnvironment audio("SOUND_NO_AUDIO", nullptr);
  EditorFixture fx;
  fx.open(testing::file_tab(4800));
  fx.run([](Editor& e, EditorContext& cx) { e.play_pause(cx); });
  EXPECT_FALSE(fx.read().play.player.has_value());
  ASSERT_EQ(fx.notices.shown.size(), 1u);
  EXPECT_TRUE(fx.notices.shown[0].error);
}

TEST_F(EditorPlayback, OnlyJournalRunsSetTheUnsavedWorkFlagAlsoDuringADrag) {
  struct Row {
    const char* name;
    bool dirty;
    bool given_up;
    bool dragging;
    bool unsaved;
  };
  // The expected flag is dirty and not given up, whatever the drag state. The last row repeats the
  // unsaved case with a drag in progress, which must not hold the journal run back.
  const Row rows[] = {
      {"saved", false, false, false, false},
      {"unsaved", true, false, false, true},
      {"given up", true, true, false, false},
      {"unsaved during a drag", true, false, true, true},
  };
  for (const Row& row : rows) {
    fx.run([](Editor& e, EditorContext& cx) {
      while (!e.tabs.empty()) e.close_tab(0, cx);
    });
    fx.open(testing::file_tab(4800, "a.wav", row.dirty));
    fx.update([&](Editor& e, EditorContext&) {
      // Giving up unsaved work is stored as the revision that was discarded. It covers the tab
      // while that equals the current revision, so a later edit would count as unsaved again.
      if (row.given_up) e.tabs[0].discarded_revision = e.tabs[0].document_revision;
      // Zero is a real drag mode; the absence of a drag is kNoDrag.
      e.drag_mode = row.dragging ? 0 : document::kNoDrag;
    });
    // The flag starts as the opposite of the expected result, so a write cannot go unnoticed. For
    // the saved row it is set to true, the fast tick must leave it true, and the slow tick must
    // clear it.
    document::UNSAVED_WORK.store(!row.unsaved);
    tick(false);
    EXPECT_EQ(document::UNSAVED_WORK.load(), !row.unsaved) << row.name << ": only journal runs write it";
    tick(true);
    EXPECT_EQ(document::UNSAVED_WORK.load(), row.unsaved) << row.name;
  }
}

TEST_F(EditorPlayback, TheJournalRunEndsTheEditMergeWindowOnTheAppsClock) {
  fx.open(testing::file_tab(4800, "a.wav", true));
  // The stamp comes from the app's clock, the same one that `tick` advances. A stamp from the
  // system clock would have no fixed distance to the steps below.
  fx.update([](Editor& e, EditorContext& cx) { e.tabs[0].history.last_edit_at = now(cx); });
  // The steps add up: after 500 ms the stamp must still be there, after 600 ms it must be gone.
  // The window therefore ends between these two runs, and it is a slow tick that clears it.
  tick(true, 500ms);
  EXPECT_TRUE(fx.tab(0).history.last_edit_at.has_value());
  tick(true, 100ms);
  EXPECT_FALSE(fx.tab(0).history.last_edit_at.has_value());
}

TEST_F(EditorPlayback, ANoticeButtonActsOnlyWhileTheEditorLives) {
  int ran = 0;
  fx.update([&](Editor& e, EditorContext& cx) {
    const PlayCall call(e, cx);
    // The notice is raised through the call's editor, as the play operations do it. This is what
    // ties the button to the editor's lifetime, which the second press below relies on.
    call.editor().services.notices.plain_with_action("The microphone is quiet.", "Open Settings", [&ran] { ++ran; });
  });
  ASSERT_EQ(fx.notices.shown.size(), 1u);
  const Toast& shown = fx.notices.shown[0];
  EXPECT_EQ(shown.message, "The microphone is quiet.");
  EXPECT_FALSE(shown.error);
  ASSERT_TRUE(shown.button.has_value());
  EXPECT_EQ(shown.button->label, "Open Settings");
  shown.button->run();
  EXPECT_EQ(ran, 1);
  // The window holds its root editor: both go.
  fx.h.window().close();
  // The fixture's handle is the other owner besides the window, so the editor survives until it is
  // cleared too. The shown notice belongs to the fixture and can still be pressed.
  fx.editor = ui::Entity<Editor>();
  shown.button->run();
  EXPECT_EQ(ran, 1);
}

// The quiet-microphone notice's button shows the Audio page; without a settings window it does
// nothing.
TEST_F(EditorPlayback, TheQuietMicrophoneNoticeOpensTheAudioSettings) {
  std::vector<std::string> pages;
  fx.update([&](Editor& e, EditorContext&) {
    e.services.open_settings = [&pages](std::string_view page, ui::App&) { pages.emplace_back(page); };
  });
  fx.update([](Editor& e, EditorContext& cx) {
    const PlayCall call(e, cx);
    // Zero level on an input that was not yet warned about counts as quiet: the call returns true
    // and shows the notice.
    EXPECT_TRUE(play::warn_if_quiet_input(call.editor(), false, 0.0f, 0.0));
  });
  ASSERT_EQ(fx.notices.shown.size(), 1u);
  ASSERT_TRUE(fx.notices.shown[0].button.has_value());
  fx.notices.shown[0].button->run();
  EXPECT_EQ(pages, std::vector<std::string>{"Audio"});

  // The service is removed after the notice was shown. The same button must now do nothing, so it
  // has to look the service up when pressed; a copy taken earlier would add a second page.
  fx.update([](Editor& e, EditorContext&) { e.services.open_settings = nullptr; });
  fx.notices.shown[0].button->run();
  // Draining the queue first makes sure that a call put off until later would show up in the
  // count.
  fx.h.run_until_idle();
  EXPECT_EQ(pages.size(), 1u);
}

TEST_F(EditorPlayback, DeviceChoicesFindTheDeviceOfTheStoredKeyInItsDirection) {
  const std::vector<engine::ConfigRange> stereo{{2, engine::SampleFormat::F32, 44100, 48000, std::nullopt}};
  // An id is the host and uid joined by a colon. The speakers have no input ranges, the jack
  // device works both ways, and the third entry has no uid, so no id can be formed for it.
  devices.specs = {{.host = "alsa", .uid = "speakers", .name = "Speakers", .output_ranges = stereo, .input_ranges = {}},
                   {.host = "jack", .uid = "system", .name = "system", .output_ranges = stereo, .input_ranges = stereo},
                   {.host = "alsa", .uid = std::nullopt, .name = "broken", .output_ranges = stereo, .input_ranges = stereo}};
  struct Row {
    std::optional<std::uint64_t> key;
    engine::Direction direction;
    std::optional<std::string> id;
  };
  // The key is computed from the id, and the lookup goes back from key to id. The speakers' key is
  // found for output but gives none for input; a key whose device is not listed gives none as
  // well.
  const Row rows[] = {
      {std::nullopt, engine::Direction::Output, std::nullopt},
      {engine::device_key("alsa:speakers"), engine::Direction::Output, "alsa:speakers"},
      {engine::device_key("alsa:speakers"), engine::Direction::Input, std::nullopt},  // no input there
      {engine::device_key("jack:system"), engine::Direction::Input, "jack:system"},
      {engine::device_key("alsa:gone"), engine::Direction::Output, std::nullopt},
  };
  for (const Row& row : rows) {
    const auto found = fx.read().play_links->settings.audio_device_choices(row.key, row.direction);
    EXPECT_EQ(found, row.id) << row.id.value_or("none");
  }
  // A failing device list gives no choice rather than an error, even for a device that is in
  // `specs` and has output ranges.
  devices.list_fails = true;
  EXPECT_EQ(fx.read().play_links->settings.audio_device_choices(engine::device_key("jack:system"),
                                                                engine::Direction::Output),
            std::nullopt);
}

TEST_F(EditorPlayback, PreferencesAreTheDefaultsWhenNoneAreInstalled) {
  const play::PlayPreferences read = fx.read().play_links->settings.preferences();
  EXPECT_EQ(read.tempo, 120);
  EXPECT_EQ(read.beats_per_bar, 4);
  EXPECT_EQ(read.count_in, 0);
  EXPECT_FALSE(read.metronome || read.monitor || read.loop_playback || read.output || read.input);
}

// The finish handlers: the tab by its id, a failure shown, a changed tab left alone, else
// one undo step under the label and the continuation.
TEST_F(EditorPlayback, FinishHandlersRecordAJobsResultOnlyOnTheTabItStartedFrom) {
  enum class Case { Closed, Failed, Changed, Applied };
  struct Row {
    Case what;
    std::optional<std::string> notice;
    bool step;
  };
  const Row rows[] = {
      {Case::Closed, std::nullopt, false},
      {Case::Failed, "the selection is empty", false},
      {Case::Changed, "The file changed while this was working; nothing was applied.", false},
      {Case::Applied, std::nullopt, true},
  };
  for (const Row& row : rows) {
    fx.run([](Editor& e, EditorContext& cx) {
      while (!e.tabs.empty()) e.close_tab(0, cx);
    });
    fx.notices.shown.clear();
    fx.open(testing::file_tab(4800));
    // The id and revision are taken before the job's result arrives, as a job would note them at
    // its start. The handler compares them with the tab as it is at the end.
    const std::uint32_t id = fx.tab(0).id;
    const std::uint64_t revision = fx.tab(0).document_revision;
    const std::size_t steps = fx.tab(0).history.steps.size();
    std::vector<play::JobOutcome> told;
    auto louder = std::make_shared<dsp::AudioBuffer>(dsp::AudioBuffer::silent(48000, 1, 4800));
    // One raised sample in a silent buffer marks the result, so the last check can tell that this
    // audio, and not the file's own, ended up in the document.
    louder->channels[0][10] = 0.5f;
    play::JobResult result{louder, std::make_shared<const std::vector<session::Marker>>(),
                           document::plain_view(0, 100)};
    if (row.what == Case::Failed) result.outcome = std::unexpected("the selection is empty");
    fx.run([&](Editor& e, EditorContext& cx) {
      // Raising the revision after it was noted makes the request stale, just as an edit during
      // the job would.
      if (row.what == Case::Changed) ++e.tabs[0].document_revision;
      const PlayCall call(e, cx);
      // One tab is open, so an id 100 higher matches none and stands for a tab closed in the
      // meantime.
      const std::uint32_t target = row.what == Case::Closed ? id + 100 : id;
      e.tabs[0].job_label = "Amplify";
      e.play_links->finish_handlers.rack_applied(
          result, {target, revision, "Amplify", [&told](const play::JobOutcome& outcome) { told.push_back(outcome); }});
    });
    if (row.notice) {
      ASSERT_EQ(fx.notices.shown.size(), 1u);
      EXPECT_EQ(fx.notices.shown[0], (Toast{*row.notice, true}));
    } else {
      EXPECT_TRUE(fx.notices.shown.empty());
    }
    EXPECT_EQ(fx.tab(0).history.steps.size(), steps + (row.step ? 1 : 0));
    // The continuation learns the outcome whenever the tab was found; the busy label goes.
    if (row.what == Case::Closed) {
      EXPECT_TRUE(told.empty());
      EXPECT_EQ(fx.tab(0).job_label, "Amplify");
    } else {
      ASSERT_EQ(told.size(), 1u);
      // The continuation gets the same text as the notice when the job fails or the tab has
      // changed, and true when the result was applied.
      EXPECT_EQ(told[0], row.notice ? play::JobOutcome(std::unexpected(*row.notice)) : play::JobOutcome(true));
      EXPECT_FALSE(fx.tab(0).job_label);
    }
    if (row.step) {
      EXPECT_EQ(fx.tab(0).sound_file()->audio->channels[0][10], 0.5f);
      // The view comes from the result too: it was given as 0 to 100, so the end must be 100 and
      // not the file's 4800 frames.
      EXPECT_EQ(fx.tab(0).view.end, 100u);
    }
  }
}

TEST_F(EditorPlayback, ARepairReplacesTheSamplesAndKeepsTheMarkers) {
  fx.open(testing::file_tab(4800));
  const std::uint32_t id = fx.tab(0).id;
  const auto markers = fx.tab(0).sound_file()->markers;
  dsp::AudioBuffer repaired = dsp::AudioBuffer::silent(48000, 1, 4800);
  repaired.channels[0][0] = 0.25f;
  fx.run([&](Editor& e, EditorContext& cx) {
    const PlayCall call(e, cx);
    // The revision is read at the moment of the call, so the request counts as current. The
    // continuation is left empty, which the handler has to accept.
    e.play_links->finish_handlers.repair_suggested(std::move(repaired), {id, e.tabs[0].document_revision, "Fix", {}});
  });
  EXPECT_EQ(fx.tab(0).sound_file()->audio->channels[0][0], 0.25f);
  EXPECT_EQ(fx.tab(0).sound_file()->markers, markers);
  EXPECT_EQ(fx.tab(0).history.current_step().label.text(), "Fix");
}

}  // namespace
}  // namespace sound_app::editor
