// Adding a track and moving between the mix and the wave view, raised as the keys and menus
// raise them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "actions/action_types.h"
#include "audio/export/export_to_file.h"
#include "base/testing/temp_folder.h"
#include "editor/editor.h"
#include "editor/tests/editor_doubles.h"
#include "ui/input/dispatch.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;
using testing::file_tab;
using testing::session_tab;

// Each test raises an action and then reads the editor back through `f`, so what it checks is what
// the key or menu would have left behind.
class ViewSwitching : public ::testing::Test {
 protected:
  // Sends the action through the window's dispatch instead of calling an editor method, so the
  // handler registered for it is tested too. Settling comes last, so the checks that follow read
  // the finished state.
  void raise(const ui::Action& action) {
    ui::dispatch_action(f.h.window(), f.h.app(), action);
    f.settle();
  }
  // Gives the names in track order, or an empty list when no tab is active. An active tab must
  // hold a session, since `session()` is dereferenced unchecked.
  std::vector<std::string> track_names() {
    std::vector<std::string> names;
    // One arm is an existing list and the other a temporary, so the conditional yields a temporary
    // list, which the range-for keeps alive until the loop ends.
    for (const session::Track& track : f.read().active_tab ? f.read().tabs[*f.read().active_tab].session()->tracks
                                                           : session::SharedList<session::Track>()) {
      names.push_back(track.name);
    }
    return names;
  }
  // `value()` and `at()` throw when no tab is active or the index is out of range, so a wrong
  // state fails the test. Take the reference afresh after an action that may open or close tabs.
  const document::DocumentTab& shown() { return f.read().tabs.at(f.read().active_tab.value()); }
  // Writes a tenth of a second of mono silence: 4410 frames at 44100 Hz, the length the file tabs
  // in these tests are given.
  std::filesystem::path write_wav(const std::string& name) {
    const std::filesystem::path path = folder.path() / name;
    const dsp::AudioBuffer audio = dsp::AudioBuffer::silent(44100, 1, 4410);
    if (!audio::export_to_file(audio, audio::ExportFormat{audio::ExportFormat::Wav{audio::PcmDepth::Int16}}, {}, {}, path)) {
      // An ASSERT can't be used in a function that returns a value, so the failure is only
      // recorded and the test goes on with the path.
      ADD_FAILURE() << "cannot write " << path;
    }
    return path;
  }

  EditorFixture f;
  base::testing::TempFolder folder;
};

// The number in the new name is the track count plus one: three tracks give "Track 4", and four
// give "Track 5". It doesn't follow the position, as the second half shows by inserting "Track 4"
// at index 1.
TEST_F(ViewSwitching, AddTrackAppendsTheNextNumberedTrackOrPutsItAfterTheSelectedOne) {
  f.open(session_tab(3));
  raise(sound::AddTrack());
  EXPECT_EQ(track_names(), (std::vector<std::string>{"Track", "Track", "Track", "Track 4"}));
  EXPECT_EQ(shown().view.selected_track, shown().session()->tracks[3].id);
  EXPECT_EQ(shown().history.current_step().label.text(), "Add track");
  raise(sound::AddTrack());  // after the new, selected track
  EXPECT_EQ(track_names(), (std::vector<std::string>{"Track", "Track", "Track", "Track 4", "Track 5"}));

  f.update([](Editor& e, EditorContext& cx) { e.close_tab(0, cx); });
  f.open(session_tab(3));
  f.update([](Editor& e, EditorContext& cx) {
    // Start 500 and end 100, to see what the action makes of a reversed range.
    document::ViewState view = document::plain_view(500, 100);  // an end before the start
    view.selected_track = e.active()->session()->tracks[0].id;
    e.set_selection(view, cx);
  });
  raise(sound::AddTrack());
  EXPECT_EQ(track_names(), (std::vector<std::string>{"Track", "Track 4", "Track", "Track"}));
  EXPECT_EQ(shown().view.selected_track, shown().session()->tracks[1].id);
  EXPECT_EQ(shown().view.start, 500u);
  // The end is raised to the start, leaving an empty range at 500; the two are not swapped.
  EXPECT_EQ(shown().view.end, 500u);
  // The step the tab opened with and the added track: setting the selection added none.
  EXPECT_EQ(shown().history.steps.size(), 2u);
}

// A sound file has no tracks to add to, so the action ends in a notice and the history keeps its
// single step.
TEST_F(ViewSwitching, AddTrackOnASingleFileIsRefused) {
  f.open(file_tab(480));
  raise(sound::AddTrack());
  EXPECT_EQ(f.notice_texts(), (std::vector<std::string>{"That did not work."}));
  EXPECT_EQ(shown().history.steps.size(), 1u);
}

// The file tab at index 2 is active, and the sessions lie at 0 and 1; the one nearer the end is
// chosen.
TEST_F(ViewSwitching, TheMixViewActivatesTheLastSessionTab) {
  f.open(session_tab(1, "one.zsound"));
  f.open(session_tab(1, "two.zsound"));
  f.open(file_tab(480));
  raise(sound::MixView());
  EXPECT_EQ(shown().name, "two.zsound");
  // Still three, so an open session was reused and no new one made.
  EXPECT_EQ(f.read().tabs.size(), 3u);
  raise(sound::MixView());  // already a session: nothing
  EXPECT_EQ(shown().name, "two.zsound");
}

TEST_F(ViewSwitching, TheMixViewWithoutATabMakesAnUntitledSessionAtThePreferredRate) {
  raise(sound::MixView());
  ASSERT_EQ(f.read().tabs.size(), 1u);
  EXPECT_EQ(shown().name, "Untitled session.zsound");
  EXPECT_EQ(shown().session()->sample_rate, 48000u);
  EXPECT_EQ(shown().session()->tracks.size(), 2u);
  // The new session counts as clean although it has no path yet.
  EXPECT_TRUE(shown().clean());
  EXPECT_FALSE(shown().path);
}

TEST_F(ViewSwitching, TheMixViewPutsACleanSavedFileAtTheStartOfTheNewSession) {
  const std::filesystem::path path = write_wav("voice.wav");
  // Both conditions for the insert hold here: no unsaved changes, and a path to a file on disk.
  f.open(file_tab(4410, "voice.wav", false, path, 44100));
  raise(sound::MixView());
  ASSERT_EQ(f.read().tabs.size(), 2u);
  const session::Session& session = *shown().session();
  // The session takes the file's rate and not the preferred 48000, so the clip's length stays at
  // 4410 frames.
  EXPECT_EQ(session.sample_rate, 44100u);
  ASSERT_EQ(session.tracks.size(), 2u);
  ASSERT_EQ(session.tracks[0].clips.size(), 1u);
  EXPECT_EQ(session.tracks[0].clips[0].start, 0u);
  EXPECT_EQ(session.tracks[0].clips[0].length, 4410u);
  EXPECT_EQ(shown().history.current_step().label.text(), "Insert audio");
  // The insert is a history step of its own, which leaves the new session with unsaved changes.
  EXPECT_FALSE(shown().clean());
}

TEST_F(ViewSwitching, TheMixViewLeavesTheSessionEmptyForAnUnsavedFile) {
  for (const bool dirty_saved_file : {true, false}) {
    const std::filesystem::path path = write_wav("voice.wav");
    // Each round breaks one of the two conditions: first a file with a path but unsaved changes,
    // then one without changes that has no path.
    f.open(dirty_saved_file ? file_tab(4410, "voice.wav", true, path) : file_tab(4410, "new.wav", false));
    raise(sound::MixView());
    EXPECT_TRUE(shown().session()->tracks[0].clips.empty()) << dirty_saved_file;
    EXPECT_TRUE(shown().clean()) << dirty_saved_file;
    // The session made in this round has to go, or the next MixView would activate it instead of
    // making a new one. The tabs are dropped directly, so the active index is reset by hand.
    f.update([](Editor& e, EditorContext& cx) {
      while (!e.tabs.empty()) e.drop_tab(0);
      e.active_tab.reset();
      cx.notify();
    });
  }
}

TEST_F(ViewSwitching, TheWaveViewActivatesTheLastFileTabOrSaysThereIsNone) {
  f.open(session_tab(1));
  raise(sound::WaveView());
  EXPECT_EQ(f.notice_texts(),
            (std::vector<std::string>{"No single file is open. Double-click a clip to open its file."}));
  EXPECT_FALSE(f.notices.shown.back().error);
  f.open(file_tab(480, "first.wav"));
  f.open(file_tab(480, "second.wav"));
  // Moves back to the session at index 0, so that the action has to choose between the files at 1
  // and 2.
  f.update([](Editor& e, EditorContext& cx) { e.activate_tab(0, cx); });
  raise(sound::WaveView());
  EXPECT_EQ(shown().name, "second.wav");
  raise(sound::WaveView());  // already a file: nothing
  EXPECT_EQ(shown().name, "second.wav");
}

TEST_F(ViewSwitching, TheWaveViewOpensTheFirstSelectedClipsFile) {
  document::DocumentTab tab = testing::session_of_clips({{testing::media_clip(1, 0, 100), testing::media_clip(2, 200, 100)}});
  // The document is changed inside its first step before the tab is opened, so the setup adds no
  // history.
  auto& session = std::get<session::Session>(tab.history.steps[0].document.body);
  session.media.edit(0).path = write_wav("first.wav");
  session::MediaRef second = testing::media_ref(2, write_wav("second.wav"), 4410, 44100);
  session.media.push_back(second);
  // The clips now refer to different media, so the name of the opened tab tells which clip was
  // followed.
  session.tracks.edit(0).clips.edit(1).media = 2;
  f.open(std::move(tab));
  f.update([](Editor& e, EditorContext& cx) {
    document::ViewState view;
    // Clip 2 is listed first though it lies later on the track (200 against 0), so the order of
    // the selection decides, not the timeline.
    view.selected_clips = {2, 1};
    e.set_selection(view, cx);
  });
  raise(sound::WaveView());
  ASSERT_EQ(f.read().tabs.size(), 2u);
  EXPECT_EQ(shown().name, "second.wav");
  EXPECT_TRUE(shown().sound_file());
}

TEST_F(ViewSwitching, AClipWhoseFileIsGoneShowsFileMissing) {
  // No file is written for this clip's media, unlike in the test above, so opening it fails: no
  // tab is added and the notice is an error.
  f.open(testing::session_of_clips({{testing::media_clip(1, 0, 100)}}));
  f.update([](Editor& e, EditorContext& cx) {
    document::ViewState view;
    view.selected_clips = {1};
    e.set_selection(view, cx);
  });
  raise(sound::WaveView());
  EXPECT_EQ(f.read().tabs.size(), 1u);
  ASSERT_EQ(f.notices.shown.size(), 1u);
  EXPECT_EQ(f.notices.shown[0].message, "File missing");
  EXPECT_TRUE(f.notices.shown[0].error);
}

}  // namespace
}  // namespace sound_app::editor
