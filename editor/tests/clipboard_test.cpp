// The editor's clipboard and the edits beside it, raised as the keys and menus raise them.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actions/action_types.h"
#include "editor/editor.h"
#include "editor/tests/editor_doubles.h"
#include "prefs/preferences_update.h"
#include "ui/input/dispatch.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;
using testing::media_clip;

// A file whose channel c holds sample i as (c + 1) × 100 + i, so that every frame is known.
document::DocumentTab counted_file(std::size_t frames, std::size_t channels = 1, std::uint32_t rate = 48000,
                                   std::vector<session::Marker> markers = {}) {
  // Small whole numbers are exact in a float, so samples can be compared with ==. They also lie
  // far from pasted levels such as 0.5, which makes the origin of each sample plain.
  dsp::AudioBuffer audio = dsp::AudioBuffer::silent(rate, channels, frames);
  for (std::size_t c = 0; c < channels; ++c) {
    for (std::size_t i = 0; i < frames; ++i) audio.channels[c][i] = static_cast<float>((c + 1) * 100 + i);
  }
  return testing::tab_of(std::move(audio), std::move(markers));
}

// A clipboard of `frames` frames of one constant per channel.
std::shared_ptr<const dsp::AudioBuffer> held(std::vector<float> levels, std::size_t frames, std::uint32_t rate = 48000) {
  dsp::AudioBuffer audio = dsp::AudioBuffer::silent(rate, levels.size(), frames);
  for (std::size_t c = 0; c < levels.size(); ++c) std::ranges::fill(audio.channels[c], levels[c]);
  return std::make_shared<const dsp::AudioBuffer>(std::move(audio));
}

class Clipboard : public ::testing::Test {
 protected:
  // Goes through the window's dispatch instead of calling the editor, so the action's routing is
  // tested too. Settling afterwards lets the work it started finish before the test looks at the
  // result.
  void raise(const ui::Action& action) {
    ui::dispatch_action(f.h.window(), f.h.app(), action);
    f.settle();
  }
  // Uses the editor's own setter, so its clamp applies: 6 to 20 in a file of ten frames becomes 6
  // to 10.
  void select(std::uint64_t start, std::uint64_t end) {
    f.update([&](Editor& e, EditorContext& cx) { e.set_selection(document::plain_view(start, end), cx); });
  }
  // Fills the clipboard without a copy, so that its rate and channels can differ from those of the
  // open file.
  void hold(std::shared_ptr<const dsp::AudioBuffer> audio) {
    f.update([&](Editor& e, EditorContext&) { e.clipboard = std::move(audio); });
  }
  // value() and at() throw when no tab is active, which fails the test instead of reading past the
  // list.
  const document::DocumentTab& shown() { return f.read().tabs.at(f.read().active_tab.value()); }
  // Only for a tab that shows a sound file; a session has no single buffer to return.
  const dsp::AudioBuffer& audio() { return *shown().sound_file()->audio; }
  const std::vector<float>& samples(std::size_t channel = 0) { return audio().channels.at(channel); }

  EditorFixture f;
};

// The selection is clamped to frames 6 to 10, so four frames of each channel are taken. Copying
// changes no document: the history keeps its single step.
TEST_F(Clipboard, CopyTakesEveryChannelOfTheSelectionUpToTheEndOfTheFile) {
  f.open(counted_file(10, 2));
  select(6, 20);
  raise(sound::Copy());
  ASSERT_TRUE(f.read().clipboard);
  EXPECT_EQ(f.read().clipboard->channels,
            (std::vector<std::vector<float>>{{106, 107, 108, 109}, {206, 207, 208, 209}}));
  EXPECT_EQ(f.read().clipboard->sample_rate, 48000u);
  EXPECT_EQ(f.notice_texts(), (std::vector<std::string>{"Copied."}));
  EXPECT_EQ(shown().history.steps.size(), 1u);
  EXPECT_EQ(shown().view, document::plain_view(6, 10));  // untouched beyond the file's own clamp
}

TEST_F(Clipboard, CopyWithoutASelectionOrOnASessionDoesNothing) {
  f.open(counted_file(10));
  // Equal start and end are a cursor, not a selection.
  select(4, 4);
  raise(sound::Copy());
  f.open(testing::session_of_clips({{media_clip(1, 0, 100)}}));
  f.update([](Editor& e, EditorContext& cx) {
    document::ViewState view = document::plain_view(0, 50);
    // The session has both a time range and a selected clip, so neither of them may lead to a
    // copy.
    view.selected_clips = {1};
    e.set_selection(view, cx);
  });
  raise(sound::Copy());
  EXPECT_FALSE(f.read().clipboard);
  EXPECT_TRUE(f.notices.shown.empty());
}

// Three frames (102, 103, 104) go and four come in, so ten frames become eleven and the view
// covers 2 to 6. The marker at 7 lies behind the replaced range and moves by 4 - 3 = 1, to 8.
TEST_F(Clipboard, PasteReplacesTheSelectionAndSelectsWhatWentIn) {
  f.open(counted_file(10, 1, 48000, {{"in", 3, 0, {}}, {"after", 7, 0, {}}}));
  hold(held({0.5f}, 4));
  select(2, 5);
  raise(sound::Paste());
  EXPECT_EQ(samples(), (std::vector<float>{100, 101, 0.5f, 0.5f, 0.5f, 0.5f, 105, 106, 107, 108, 109}));
  EXPECT_EQ(shown().view, document::plain_view(2, 6));
  EXPECT_EQ(shown().history.current_step().label.text(), "Paste");
  const auto& markers = *shown().sound_file()->markers;
  ASSERT_EQ(markers.size(), 1u);  // the one inside the replaced range goes
  EXPECT_EQ(markers[0].start, 8u);
}

TEST_F(Clipboard, PasteAtTheCursorInsertsAndMovesLaterMarkers) {
  f.open(counted_file(10, 1, 48000, {{"after", 5, 0, {}}}));
  hold(held({0.5f}, 4));
  // With a cursor nothing is removed: frame 3 holds the first pasted sample, the old frame 3 (103)
  // is found at 7, and the marker at 5 moves by the full four frames to 9.
  select(3, 3);
  raise(sound::Paste());
  EXPECT_EQ(audio().frames(), 14u);
  EXPECT_EQ(samples()[3], 0.5f);
  EXPECT_EQ(samples()[7], 103.0f);
  EXPECT_EQ(shown().view, document::plain_view(3, 7));
  EXPECT_EQ((*shown().sound_file()->markers)[0].start, 9u);
}

// Mixing starts at frame 8. Two frames are summed (108 + 0.5, 109 + 0.5) and the other two run
// past the end, so the file grows from 10 to 12 frames. Nothing is shifted, so the marker stays at
// 9.
TEST_F(Clipboard, PasteOverSumsAndExtendsTheFile) {
  f.open(counted_file(10, 1, 48000, {{"late", 9, 0, {}}}));
  hold(held({0.5f}, 4));
  select(8, 9);  // the end is ignored
  raise(sound::MixPaste());
  EXPECT_EQ(samples(), (std::vector<float>{100, 101, 102, 103, 104, 105, 106, 107, 108.5f, 109.5f, 0.5f, 0.5f}));
  EXPECT_EQ(shown().view, document::plain_view(8, 12));
  EXPECT_EQ(shown().history.current_step().label.text(), "Paste over");
  EXPECT_EQ((*shown().sound_file()->markers)[0].start, 9u);
}

TEST_F(Clipboard, PasteFitsTheClipboardToTheFilesRateAndChannels) {
  // 4410 frames at 44100 Hz last 0.1 s, which is 4800 frames at the file's 48000 Hz. The tolerance
  // of one frame leaves room for the resampler's rounding.
  dsp::AudioBuffer stereo = dsp::AudioBuffer::silent(44100, 2, 4410);
  std::ranges::fill(stereo.channels[0], 0.6f);
  std::ranges::fill(stereo.channels[1], 0.2f);
  hold(std::make_shared<const dsp::AudioBuffer>(std::move(stereo)));
  f.open(testing::file_tab(100));
  raise(sound::Paste());
  ASSERT_EQ(audio().channels.size(), 1u);
  EXPECT_EQ(audio().sample_rate, 48000u);
  const std::uint64_t pasted = shown().view.end;
  EXPECT_NEAR(static_cast<double>(pasted), 4800.0, 1.0);
  EXPECT_EQ(audio().frames(), 100 + pasted);
  // Frame 2400 lies in the middle of the pasted part, away from its edges, where resampling can
  // ripple. (0.6 + 0.2) / 2 = 0.4.
  EXPECT_NEAR(samples()[2400], 0.4f, 0.01f);  // the average of both channels
}

// A refused paste must leave the document alone: same length, no new step, only the notice.
TEST_F(Clipboard, PasteIntoMoreThanTwoChannelsIsRefused) {
  f.open(counted_file(10, 4));
  hold(held({0.5f, 0.5f}, 4));
  raise(sound::Paste());
  EXPECT_EQ(f.notice_texts(), (std::vector<std::string>{"invalid request: mono or stereo only"}));
  EXPECT_EQ(audio().frames(), 10u);
  EXPECT_EQ(shown().history.steps.size(), 1u);
}

// The first paste is raised with no tab open and the second on a session. The notice is the same
// each time, so the empty clipboard is reported whatever the tab is.
TEST_F(Clipboard, AnEmptyClipboardSaysSoOnAnyTab) {
  raise(sound::Paste());
  f.open(testing::session_tab(1));
  raise(sound::Paste());
  f.open(counted_file(10));
  raise(sound::MixPaste());
  EXPECT_EQ(f.notice_texts(), (std::vector<std::string>(3, "Nothing has been copied yet.")));
  EXPECT_EQ(shown().history.steps.size(), 1u);
}

// The clipboard belongs to the editor and not to a document's history, so undo takes back the
// frames and the cursor at 6 but not what was copied. The second paste puts 102, the first copied
// sample, at frame 6 again.
TEST_F(Clipboard, UndoAfterPasteRestoresTheFileAndKeepsTheClipboard) {
  f.open(counted_file(10));
  select(2, 4);
  raise(sound::Copy());
  select(6, 6);
  raise(sound::Paste());
  raise(sound::Undo());
  EXPECT_EQ(audio().frames(), 10u);
  EXPECT_EQ(shown().view, document::plain_view(6, 6));
  raise(sound::Paste());
  EXPECT_EQ(audio().frames(), 12u);
  EXPECT_EQ(samples()[6], 102.0f);
}

// The first delete has only a cursor and records nothing, nor does it report a lesson. The second
// is clamped to 2 to 10 and leaves two frames, with the cursor where the cut was made.
TEST_F(Clipboard, DeleteOnAFileCutsTheSelectionAndReportsTheLessons) {
  f.open(counted_file(10, 2));
  select(4, 4);
  raise(sound::Delete());
  EXPECT_EQ(shown().history.steps.size(), 1u);
  select(2, 20);
  raise(sound::Delete());
  EXPECT_EQ(samples(1), (std::vector<float>{200, 201}));
  EXPECT_EQ(shown().view, document::plain_view(2, 2));
  EXPECT_EQ(shown().history.current_step().label.text(), "Delete");
  EXPECT_EQ(f.shell.lessons, (std::vector<std::string>{"cut", "trim"}));
}

// Removing clip 2 frees 50 frames. With ripple clip 3 moves from 300 to 250, without it the clip
// stays. The clip selection is emptied, while the time range 5 to 9 is kept.
TEST_F(Clipboard, DeleteOnASessionRemovesTheSelectedClipsClosingTheGapOnlyWithRipple) {
  for (const bool ripple : {false, true}) {
    ::shell::prefs::update_preferences(f.h.app(), [ripple](::shell::prefs::Preferences& p) { p.ripple = ripple; });
    f.open(testing::session_of_clips({{media_clip(1, 0, 100), media_clip(2, 100, 50), media_clip(3, 300, 10)}}));
    f.update([](Editor& e, EditorContext& cx) {
      document::ViewState view = document::plain_view(5, 9);
      view.selected_clips = {2};
      e.set_selection(view, cx);
    });
    raise(sound::Delete());
    const auto& clips = shown().session()->tracks[0].clips;
    ASSERT_EQ(clips.size(), 2u) << ripple;
    EXPECT_EQ(clips[1].start, ripple ? 250u : 300u);
    EXPECT_EQ(shown().history.current_step().label.text(), "Delete clip");
    EXPECT_TRUE(shown().view.selected_clips.empty());
    EXPECT_EQ(shown().view.start, 5u);
    EXPECT_EQ(shown().view.end, 9u);
    f.update([](Editor& e, EditorContext& cx) { e.close_tab(*e.active_tab, cx); });
  }
}

class Split : public Clipboard {
 protected:
  // The first track has clip 1 at 0 to 100 and clip 2 at 100 to 200, the second has clip 3 at 50
  // to 150. The tests choose playheads against these edges.
  void open(std::vector<std::uint64_t> selected, std::uint64_t playhead) {
    f.open(testing::session_of_clips({{media_clip(1, 0, 100), media_clip(2, 100, 100)}, {media_clip(3, 50, 100)}}));
    f.update([&](Editor& e, EditorContext& cx) {
      document::ViewState view;
      view.selected_clips = selected;
      e.set_selection(view, cx);
      e.play.play_position = playhead;
    });
  }
  std::size_t clip_count() {
    std::size_t count = 0;
    for (const session::Track& track : shown().session()->tracks) count += track.clips.size();
    return count;
  }
};

// Frame 60 lies inside clips 1 and 3, so three clips become five. The two selected afterwards are
// the new right parts, and the left part of clip 1 keeps 60 frames.
TEST_F(Split, NothingSelectedSplitsEveryClipStrictlyAcrossThePlayhead) {
  open({}, 60);
  raise(sound::Split());
  EXPECT_EQ(clip_count(), 5u);
  EXPECT_EQ(shown().view.selected_clips.size(), 2u);
  EXPECT_EQ(shown().history.current_step().label.text(), "Split");
  EXPECT_EQ(shown().session()->tracks[0].clips[0].length, 60u);
}

TEST_F(Split, APlayheadOnAnEdgeSplitsNothing) {
  // The start of the first clip, the joint between the two and the end of the last. A split there
  // would leave a part without frames, so none is made.
  for (const std::uint64_t at : {0ull, 100ull, 200ull}) {
    f.open(testing::session_of_clips({{media_clip(1, 0, 100), media_clip(2, 100, 100)}}));
    f.update([&](Editor& e, EditorContext&) { e.play.play_position = at; });
    raise(sound::Split());
    EXPECT_EQ(f.notice_texts().back(), "No clip under the playhead to split.") << at;
    EXPECT_EQ(shown().history.steps.size(), 1u) << at;
    f.update([](Editor& e, EditorContext& cx) { e.close_tab(*e.active_tab, cx); });
  }
}

TEST_F(Split, OnlyTheSelectedTracksClipsCountWithoutSelectedClips) {
  open({}, 60);
  f.update([](Editor& e, EditorContext& cx) {
    document::ViewState view;
    // The selected track is an id and not an index: 8 names the second of the two tracks. Only
    // clip 3 is on it, so clip 1 stays whole although the playhead crosses it too.
    view.selected_track = 8;
    e.set_selection(view, cx);
  });
  raise(sound::Split());
  EXPECT_EQ(clip_count(), 4u);
  EXPECT_EQ(shown().session()->tracks[1].clips.size(), 2u);
}

TEST_F(Split, OfTwoSelectedClipsOnlyTheOneUnderThePlayheadSplitsAndItsRightPartIsSelected) {
  // Frame 150 lies inside clip 2 alone; clip 1 ends at 100 and clip 3 exactly at 150. The selected
  // ids are given out of timeline order, which must not matter.
  open({2, 1}, 150);
  raise(sound::Split());
  EXPECT_EQ(clip_count(), 4u);
  EXPECT_EQ(shown().history.steps.size(), 2u);
  ASSERT_EQ(shown().view.selected_clips.size(), 1u);
  const auto& row = shown().session()->tracks[0].clips;
  // The right part is looked up by its id, because it is a new clip whose place in the list the
  // test does not assume.
  const auto right = std::ranges::find(row, shown().view.selected_clips[0], &session::Clip::id);
  ASSERT_NE(right, row.end());
  EXPECT_EQ(right->start, 150u);
}

TEST_F(Split, ASelectedClipThePlayheadMissesIsLetGoWithoutAStepOrNotice) {
  // The playhead is inside clip 2, but clip 2 is not selected. A selection limits the split to its
  // own clips even when that leaves nothing to split.
  open({1}, 150);
  raise(sound::Split());
  EXPECT_EQ(shown().history.steps.size(), 1u);
  EXPECT_TRUE(shown().view.selected_clips.empty());
  EXPECT_TRUE(f.notices.shown.empty());
}

// Unlike a session with no clip under the playhead, a file gives no notice at all.
TEST_F(Split, AFileHasNothingToSplit) {
  f.open(counted_file(10));
  raise(sound::Split());
  EXPECT_TRUE(f.notices.shown.empty());
}

}  // namespace
}  // namespace sound_app::editor
