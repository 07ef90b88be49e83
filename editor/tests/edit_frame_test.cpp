// The edit frame and the four commands that are nothing but it: cut, keep only the selection,
// make silent and insert silence, raised as actions at the editor's window.

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "actions/action_types.h"
#include "base/testing/captured_log.h"
#include "editor/actions/edit_frame.h"
#include "editor/tests/editor_doubles.h"
#include "texts/lookup.h"
#include "ui/input/dispatch.h"

namespace sound_app::editor {
namespace {

using document::DocumentTab;
using document::SoundFile;
using session::Marker;
using testing::EditorFixture;
using testing::file_tab;
using testing::session_tab;
using Channels = dsp::ChannelList;

Marker point(std::string name, std::uint64_t start) { return Marker{std::move(name), start, 0, ""}; }

// A file whose channel c holds 1 + c + frame / 1000 at each frame, so every sample differs
// from silence.
DocumentTab file_of(std::size_t channels, std::size_t frames, std::uint32_t rate = 48000,
                    std::vector<Marker> markers = {}) {
  // Opened with no frames, because the samples are put in below. They go straight into step 0, so
  // the history still shows just the "Opened" step.
  DocumentTab tab = file_tab(0, "a.wav", false, std::nullopt, rate);
  Channels samples(channels, std::vector<float>(frames));
  for (std::size_t c = 0; c < channels; ++c) {
    // Values differ within a channel, which lets a test tell which frame ended up where: channel 0
    // holds 1.1 at frame 100. Across channels they repeat 1000 frames apart, as channel 0 at frame
    // 1000 and channel 1 at frame 0 are both 2.0.
    for (std::size_t i = 0; i < frames; ++i) samples[c][i] = 1.0f + static_cast<float>(c) + i / 1000.0f;
  }
  auto& file = std::get<SoundFile>(tab.history.steps[0].document.body);
  file.audio = std::make_shared<const dsp::AudioBuffer>(dsp::AudioBuffer{std::move(samples), rate});
  file.markers = std::make_shared<const std::vector<Marker>>(std::move(markers));
  return tab;
}

// Writes down the clipboard operations a cut of a session hands on, and runs none.
class ClipboardOperations final : public testing::QuietWindowOperations {
 public:
  // Neither override touches the document, so a session must look the same after a cut and only
  // the order of the calls is seen.
  void copy(Editor&, EditorContext&) override { log.emplace_back("copy"); }
  void delete_selection(Editor&, EditorContext&) override { log.emplace_back("delete_selection"); }
  std::vector<std::string> log;
};

// Keeps one tab at index 0, which the helpers read, and sends commands as actions through the
// window instead of calling the editor's methods. Run `select` after opening a tab, since it
// writes to the active one.
class EditFrameTest : public ::testing::Test {
 protected:
  // Settles after the dispatch, so the checks that follow see the finished state.
  void raise(const ui::Action& action) {
    ui::dispatch_action(fx.h.window(), fx.h.app(), action);
    fx.settle();
  }
  template <class... Actions>
  void raise_each() {
    (raise(Actions{}), ...);
  }
  // Opens the tab in place of the one open before.
  void reopen(DocumentTab tab) {
    // Closes outright instead of requesting it, so a tab edited by the previous row raises no save
    // prompt that would need an answer.
    if (!fx.read().tabs.empty()) fx.run([](Editor& e, EditorContext& cx) { e.close_tab(0, cx); });
    fx.open(std::move(tab));
  }
  // Writes the view directly and not through `set_selection`, which would clamp it. That is how
  // reversed ranges and ranges past the end reach the commands. The mask is set second because
  // assigning the plain view replaces the whole view.
  void select(std::uint64_t start, std::uint64_t end, std::uint8_t mask = 0) {
    fx.update([&](Editor& e, EditorContext&) {
      e.active()->view = document::plain_view(start, end);
      e.active()->view.channel_mask = mask;
    });
  }
  // Looks into the current document, so fetch it again after a command instead of keeping the
  // reference.
  const SoundFile& file() { return *fx.tab(0).sound_file(); }
  const dsp::AudioBuffer& samples() { return *file().audio; }
  std::vector<std::string> labels() {
    std::vector<std::string> out;
    for (const auto& step : fx.tab(0).history.steps) out.emplace_back(step.label.text());
    return out;
  }
  std::pair<std::uint64_t, std::uint64_t> selection() { return {fx.tab(0).view.start, fx.tab(0).view.end}; }
  std::vector<std::uint64_t> marker_starts() {
    std::vector<std::uint64_t> starts;
    for (const Marker& m : *file().markers) starts.push_back(m.start);
    return starts;
  }
  void set_clipboard(std::size_t frames) {
    fx.update([&](Editor& e, EditorContext&) {
      e.clipboard = std::make_shared<const dsp::AudioBuffer>(dsp::AudioBuffer::silent(48000, 1, frames));
    });
  }
  // An absent clipboard counts as 0 frames, the same as an empty one.
  std::size_t clipboard_frames() { return fx.read().clipboard ? fx.read().clipboard->frames() : 0; }

  // Declared before `fx`, which takes its address on construction; members are destroyed in
  // reverse order, so the operations also outlive the editor that points to them.
  ClipboardOperations operations;
  EditorFixture fx{{.operations = &operations}};
};

TEST_F(EditFrameTest, CutTakesTheSelectionWithinTheFileIntoTheClipboard) {
  fx.open(file_of(2, 1500, 48000, {point("A", 500), point("B", 1200), point("C", 1500)}));
  // Holding the shared buffer keeps the old samples available for comparison after the cut.
  const auto before = fx.tab(0).sound_file()->audio;
  // The end lies 500 frames past the file, so the cut covers 1000 to 1500 and leaves 1000 of 1500
  // frames. The mask names channel 0 only, yet both channels must lose the range.
  select(1000, 2000, 1);
  raise(sound::Cut{});
  EXPECT_EQ(samples().frames(), 1000u);
  EXPECT_EQ(samples().channels[1][999], before->channels[1][999]);
  ASSERT_EQ(clipboard_frames(), 500u);
  EXPECT_EQ(fx.read().clipboard->channels.size(), 2u) << "the channel mask is not consulted";
  EXPECT_EQ(fx.read().clipboard->channels[0][0], before->channels[0][1000]);
  EXPECT_EQ(selection(), std::make_pair(std::uint64_t{1000}, std::uint64_t{1000}));
  EXPECT_EQ(fx.tab(0).view.channel_mask, 0);
  // A at 500 lies before the cut and stays, B at 1200 lies inside and is dropped, and C at 1500
  // moves back by the 500 removed frames to 1000.
  EXPECT_EQ(marker_starts(), (std::vector<std::uint64_t>{500, 1000})) << "the point inside goes, the one at the end moves";
  EXPECT_EQ(labels(), (std::vector<std::string>{"Opened", "Cut"}));
  EXPECT_EQ(fx.shell.lessons, std::vector<std::string>{"cut"});
  EXPECT_EQ(std::get<SoundFile>(fx.tab(0).history.steps[0].document.body).audio, before)
      << "the earlier step keeps its own samples";
  EXPECT_EQ(before->frames(), 1500u);
  EXPECT_TRUE(fx.notices.shown.empty());
}

TEST_F(EditFrameTest, CutOfAnEmptySelectionOrBeyondTheEndRecordsNothing) {
  const struct {
    std::uint64_t start, end;
    std::pair<std::uint64_t, std::uint64_t> after;
  } rows[] = {
      {100, 50, {100, 50}},       // empty: nothing at all
      {2000, 3000, {1500, 1500}},  // past the end: the copy is equal, the selection is held in the file
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.start);
    reopen(file_of(1, 1500));
    // A length that neither row would produce, so an overwritten clipboard would show.
    set_clipboard(7);
    select(row.start, row.end);
    raise(sound::Cut{});
    EXPECT_EQ(labels(), std::vector<std::string>{"Opened"});
    EXPECT_EQ(selection(), row.after);
    EXPECT_EQ(clipboard_frames(), 7u);
    EXPECT_TRUE(fx.shell.lessons.empty());
    EXPECT_TRUE(fx.notices.shown.empty());
  }
}

TEST_F(EditFrameTest, CutOfASessionIsCopyThenDelete) {
  fx.open(session_tab());
  select(0, 1000);
  raise(sound::Cut{});
  // The order matters: deleting first would leave nothing to copy.
  EXPECT_EQ(operations.log, (std::vector<std::string>{"copy", "delete_selection"}));
  EXPECT_EQ(labels(), std::vector<std::string>{"Opened"});
}

TEST_F(EditFrameTest, CropKeepsTheSelectionAndTheMarkersInsideIt) {
  fx.open(file_of(1, 1000, 48000, {point("a", 50), point("b", 150), point("c", 350)}));
  // Taken by value before the crop, since the buffer behind `samples()` is a different one
  // afterwards.
  const float first_kept = samples().channels[0][100];
  select(100, 300);
  raise(sound::Crop{});
  EXPECT_EQ(samples().frames(), 200u);
  EXPECT_EQ(samples().channels[0][0], first_kept);
  // Only b at 150 lies within 100 to 300, and it is counted from the new beginning: 150 - 100 =
  // 50.
  EXPECT_EQ(marker_starts(), std::vector<std::uint64_t>{50});
  EXPECT_EQ((*file().markers)[0].name, "b");
  EXPECT_EQ(selection(), std::make_pair(std::uint64_t{0}, std::uint64_t{200}));
  EXPECT_EQ(labels(), (std::vector<std::string>{"Opened", "Keep only the selection"}));
  // One crop completes two lessons, in this order.
  EXPECT_EQ(fx.shell.lessons, (std::vector<std::string>{"crop", "trim"}));
}

TEST_F(EditFrameTest, SilenceZeroesTheChosenChannelsOfTheSelection) {
  const struct {
    std::size_t channels;
    std::uint8_t mask;
    std::vector<bool> silenced;
  } rows[] = {
      {2, 0b01, {true, false}}, {2, 0b10, {false, true}}, {2, 0, {true, true}},
      {2, 0b11, {true, true}},  {2, 0b100, {true, true}},  // no channel of the file named
      {1, 0b01, {true}},        {3, 0b101, {true, false, true}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.channels << " channels, mask " << int(row.mask));
    reopen(file_of(row.channels, 1000));
    select(100, 200, row.mask);
    raise(sound::Silence{});
    for (std::size_t c = 0; c < row.channels; ++c) {
      EXPECT_EQ(samples().channels[c][150] == 0.0f, row.silenced[c]) << "channel " << c;
      // Frames 99 and 200 are the neighbours of the range. Both keep their sound, which shows that
      // the start is included and the end is not.
      EXPECT_NE(samples().channels[c][99], 0.0f);
      EXPECT_NE(samples().channels[c][200], 0.0f);
    }
    EXPECT_EQ(selection(), std::make_pair(std::uint64_t{100}, std::uint64_t{200}));
    EXPECT_EQ(fx.tab(0).view.channel_mask, row.mask) << "the view stays";
    EXPECT_EQ(labels(), (std::vector<std::string>{"Opened", "Make silent"}));
  }
}

TEST_F(EditFrameTest, SilenceOfSilenceIsNoStepAndNoNotice) {
  // This file is silent already, so the result equals the original and no step is recorded.
  fx.open(file_tab(1000));
  select(100, 200);
  raise(sound::Silence{});
  EXPECT_EQ(labels(), std::vector<std::string>{"Opened"});
  EXPECT_TRUE(fx.notices.shown.empty());
}

TEST_F(EditFrameTest, InsertSilenceOpensASecondAtTheSelectionStartAndSelectsIt) {
  const struct {
    std::uint64_t start;
    // Where the second goes in: the selection start held to the file's 1000 frames, so 5000
    // becomes 1000.
    std::uint64_t at;
  } rows[] = {{500, 500}, {5000, 1000}, {0, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.start);
    reopen(file_of(2, 1000, 44100, {point("before", 400), point("at", 500)}));
    // An empty selection is enough here, unlike for a cut, because only its start is used.
    select(row.start, row.start);
    raise(sound::InsertSilence{});
    ASSERT_EQ(samples().frames(), 1000u + 44100u);
    EXPECT_EQ(samples().channels[1][row.at], 0.0f);
    EXPECT_EQ(samples().channels[1][row.at + 44099], 0.0f);
    // At 0 no original frame comes before the silence, and at 1000 none comes after it, so each
    // neighbour is checked only where it exists.
    if (row.at > 0) {
      EXPECT_NE(samples().channels[1][row.at - 1], 0.0f);
    }
    if (row.at < 1000) {
      EXPECT_NE(samples().channels[1][row.at + 44100], 0.0f);
    }
    EXPECT_EQ(selection(), std::make_pair(row.at, row.at + 44100));
    // A marker exactly at the insertion point moves along with the sound after it. Inserting at
    // 500 sends the marker at 500 to 44600 and leaves the one at 400; inserting at 0 moves both,
    // and at 1000 neither.
    const std::uint64_t at = row.at <= 500 ? 500 + 44100 : 500;
    const std::uint64_t before = row.at <= 400 ? 400 + 44100 : 400;
    EXPECT_EQ(marker_starts(), (std::vector<std::uint64_t>{before, at}));
    EXPECT_EQ(labels(), (std::vector<std::string>{"Opened", "Insert silence"}));
  }
}

TEST_F(EditFrameTest, TheFileCommandsDoNothingOnASessionOrWithoutADocument) {
  raise_each<sound::Crop, sound::Silence, sound::InsertSilence, sound::Cut>();  // no document yet
  EXPECT_TRUE(fx.read().tabs.empty());
  fx.open(session_tab());
  select(0, 1000);
  const auto before = fx.tab(0).document();
  // Cut is left out of this list because on a session it does act, through the copy and delete
  // operations.
  raise_each<sound::Crop, sound::Silence, sound::InsertSilence>();
  EXPECT_EQ(labels(), std::vector<std::string>{"Opened"});
  EXPECT_TRUE(document::Document::eq(fx.tab(0).document(), before));
  EXPECT_TRUE(fx.notices.shown.empty());
}

TEST_F(EditFrameTest, ARefusedCommitIsLoggedAndShownAndChangesNothing) {
  // A rate no file may have: the history refuses any step of this document.
  fx.open(file_of(1, 1000, 500));
  set_clipboard(7);
  select(100, 200);
  // Has to exist before the action is raised, so that it catches the line.
  base::testing::CapturedLog log;
  raise(sound::Cut{});
  const std::string refusal(l10n::texts<l10n::EditorTexts>().project_limit);
  std::vector<std::string> refused;
  for (const std::string& line : log.lines) {
    // Keeps only the refusal lines, so unrelated log output does not affect the comparison.
    if (line.find("an edit was refused") != std::string::npos) refused.push_back(line);
  }
  EXPECT_EQ(refused, std::vector<std::string>{"[INFO sound_app::editor] an edit was refused: " + refusal});
  EXPECT_EQ(fx.notices.shown, std::vector<Toast>{Toast{refusal}});
  EXPECT_EQ(labels(), std::vector<std::string>{"Opened"});
  EXPECT_EQ(samples().frames(), 1000u);
  // The seeded 7 frames are still there: the clipboard is not filled by a cut whose commit was
  // refused.
  EXPECT_EQ(clipboard_frames(), 7u);
  EXPECT_TRUE(fx.shell.lessons.empty());
}

TEST_F(EditFrameTest, AnEditOfTheWrongKindIsRefusedWithThatDidNotWork) {
  fx.open(session_tab());
  EditOutcome outcome{};
  fx.run([&](Editor& e, EditorContext& cx) {
    // An edit meant for a sound file, passed straight to the edit frame while a session is active.
    // Unlike the file commands, which do nothing on a session, this ends in a refusal and a
    // notice.
    outcome = edit_active_document(e, EditStep::plain("Edit"), on_sound_file([](SoundFile&, const auto& view) {
                                     return document::EditResult(view);
                                   }),
                                   cx);
  });
  EXPECT_EQ(outcome, EditOutcome::Refused);
  EXPECT_EQ(fx.notice_texts(), std::vector<std::string>{"That did not work."});
  EXPECT_EQ(labels(), std::vector<std::string>{"Opened"});
}

TEST_F(EditFrameTest, AnEditOfASessionKeepsItsViewUnclampedAndMergesQuickRepeats) {
  fx.open(session_tab());
  select(5'000'000, 9'000'000);
  const auto rename = [&](std::string name) {
    EditOutcome outcome{};
    fx.run([&](Editor& e, EditorContext& cx) {
      outcome = edit_active_document(
          e, EditStep::merging(document::edit_kind(document::Adjustment::TrackVolume, 1), "Volume"),
          on_session([&](session::Session& s, const document::ViewState& view) {
            s.tracks.edit(0).name = name;
            return document::EditResult(view);
          }),
          cx);
    });
    return outcome;
  };
  EXPECT_EQ(rename("One"), EditOutcome::Recorded);
  // Merged into the step made by "One" and still reported as recorded, so two recorded edits leave
  // a single "Volume" step. Repeating "Two" changes nothing and is reported as such.
  EXPECT_EQ(rename("Two"), EditOutcome::Recorded);
  EXPECT_EQ(rename("Two"), EditOutcome::Unchanged);
  EXPECT_EQ(labels(), (std::vector<std::string>{"Opened", "Volume"}));
  EXPECT_EQ(selection(), std::make_pair(std::uint64_t{5'000'000}, std::uint64_t{9'000'000}));
}

}  // namespace
}  // namespace sound_app::editor
