/*
 * Drives the editor's marker commands, the assistant's approved marker and the mouse gestures on
 * markers, and reads the outcome from the first tab. The parameterised tests hold a sound file and
 * a session to the same expectations, although the two store their lists differently. Starting
 * markers go straight into the first history step, so a history begins with "Opened" alone and a
 * further label is the work of the command under test. Edits must add one step that undo and redo
 * can walk; clicks change only the selection, play position and view and leave the history alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ai_connect/approved_changes.h"
#include "ai_connect/tests/fake_tool_editor.h"
#include "base/channel.h"
#include "base/testing/captured_log.h"
#include "document/edits/marker_edits.h"
#include "editor/editor_tasks.h"
#include "editor/tests/editor_doubles.h"
#include "session/limits.h"
#include "ui/kit/layers.h"

namespace sound_app::editor {
namespace {

using document::DocumentTab;
using session::Marker;
using testing::EditorFixture;
using testing::file_tab;
using testing::session_tab;

// Without a length this is a point marker. The description stays empty, as it does in markers the
// editor adds, so whole markers can be compared.
Marker named(std::string name, std::uint64_t start, std::uint64_t length = 0) {
  return Marker{std::move(name), start, length, ""};
}

// Reads through markers_of, which takes either kind of document, so callers need not know whether
// the tab is a file or a session.
std::vector<Marker> current_markers(EditorFixture& fx) { return document::markers_of(fx.tab(0).document()); }

// Labels from the oldest step to the newest. Comparing the whole list shows both that a step was
// made and that no second one was.
std::vector<std::string> step_labels(EditorFixture& fx) {
  std::vector<std::string> labels;
  for (const auto& step : fx.tab(0).history.steps) labels.emplace_back(step.label.text());
  return labels;
}

// Changes the first step in place, so the history does not grow. A file holds its markers as a
// shared const vector and a session as a SharedList, hence the two branches.
DocumentTab with_markers(DocumentTab tab, std::vector<Marker> markers) {
  auto& body = tab.history.steps[0].document.body;
  if (auto* file = std::get_if<document::SoundFile>(&body)) {
    file->markers = std::make_shared<const std::vector<Marker>>(std::move(markers));
  } else {
    std::get<session::Session>(body).markers = session::SharedList<Marker>(std::move(markers));
  }
  return tab;
}

enum class Kind { File, Session };

DocumentTab tab_of(Kind kind, std::vector<Marker> markers = {}) {
  return with_markers(kind == Kind::File ? file_tab(48'000) : session_tab(), std::move(markers));
}

void select(EditorFixture& fx, std::uint64_t start, std::uint64_t end) {
  fx.run([&](Editor& e, EditorContext& cx) { e.set_selection(document::plain_view(start, end), cx); });
}

// The flag picks the direction: true undoes, false redoes.
void undo(EditorFixture& fx, bool undo) {
  fx.run([&](Editor& e, EditorContext& cx) { e.undo_redo(undo, cx); });
}

class MarkerCommands : public ::testing::TestWithParam<Kind> {};

// Each row's edit runs on a fresh editor, because the labels are compared with the whole history.
// The move from 100 to 300 stays before the marker at 900, so the expected order does not change.
TEST_P(MarkerCommands, EachEditIsOneStepThatUndoAndRedoTakeBackAndRepeat) {
  const std::vector<Marker> before = {named("Verse", 100), named("Chorus", 900, 50)};
  const struct {
    const char* label;
    std::function<void(Editor&, EditorContext&)> edit;
    std::vector<Marker> after;
  } edits[] = {
      {"Rename", [](Editor& e, EditorContext& cx) { e.rename_marker(1, "Bridge", cx); },
       {named("Verse", 100), named("Bridge", 900, 50)}},
      {"Delete marker", [](Editor& e, EditorContext& cx) { e.delete_marker(0, cx); }, {named("Chorus", 900, 50)}},
      {"Move marker", [](Editor& e, EditorContext& cx) { e.move_marker(0, 300, cx); },
       {named("Verse", 300), named("Chorus", 900, 50)}},
  };
  for (const auto& edit : edits) {
    EditorFixture fx;
    fx.open(tab_of(GetParam(), before));
    fx.run(edit.edit);
    EXPECT_EQ(step_labels(fx), (std::vector<std::string>{"Opened", edit.label}));
    EXPECT_EQ(current_markers(fx), edit.after) << edit.label;
    // Undo must bring back the complete earlier list and redo the complete later one, not just the
    // marker that was edited.
    undo(fx, true);
    EXPECT_EQ(current_markers(fx), before) << edit.label;
    undo(fx, false);
    EXPECT_EQ(current_markers(fx), edit.after) << edit.label;
    EXPECT_TRUE(fx.notices.shown.empty());
  }
}

TEST_P(MarkerCommands, AddingIsOneStepNamedAfterTheFreeNumber) {
  EditorFixture fx;
  fx.open(tab_of(GetParam(), {named("Marker 1", 0), named("Marker 3", 2000)}));
  select(fx, 2000, 2000);  // a stopped file marks the cursor, a session the play position
  fx.update([](Editor& e, EditorContext&) { e.play.play_position = 2000; });
  fx.run([](Editor& e, EditorContext& cx) { e.add_marker(cx); });
  // The number starts at the count + 1, 3 is taken; equal starts keep the new one last.
  EXPECT_EQ(current_markers(fx), (std::vector<Marker>{named("Marker 1", 0), named("Marker 3", 2000),
                                                      named("Marker 4", 2000)}));
  EXPECT_EQ(step_labels(fx), (std::vector<std::string>{"Opened", "Marker"}));
  // A successful add also reports the lesson "marker"; the refused add on a full list reports
  // none.
  EXPECT_EQ(fx.shell.lessons, std::vector<std::string>{"marker"});
  undo(fx, true);
  EXPECT_EQ(current_markers(fx).size(), 2u);
  undo(fx, false);
  EXPECT_EQ(current_markers(fx).size(), 3u);
}

// With one marker the only index is 0, so 1 is the first one out of range. All three commands must
// ignore it without a step or a notice, as a row or a drag may still hold an index from an older
// list.
TEST_P(MarkerCommands, AnIndexThatNamesNoMarkerRecordsNothing) {
  EditorFixture fx;
  fx.open(tab_of(GetParam(), {named("Verse", 100)}));
  fx.run([](Editor& e, EditorContext& cx) {
    e.rename_marker(1, "x", cx);
    e.delete_marker(1, cx);
    e.move_marker(1, 5, cx);
  });
  EXPECT_EQ(step_labels(fx), std::vector<std::string>{"Opened"});
  EXPECT_EQ(current_markers(fx), std::vector<Marker>{named("Verse", 100)});
  EXPECT_TRUE(fx.notices.shown.empty());
}

TEST_P(MarkerCommands, AListThatIsFullRefusesTheNewMarker) {
  base::testing::CapturedLog log;
  EditorFixture fx;
  // Files and sessions have limits of their own. The list is filled exactly to the limit, so a
  // single marker more is refused.
  const std::uint64_t most =
      GetParam() == Kind::File ? session::SoundFileLimits{}.max_markers : session::SessionLimits{}.max_markers;
  fx.open(tab_of(GetParam(), std::vector<Marker>(most)));
  fx.run([](Editor& e, EditorContext& cx) { e.add_marker(cx); });
  const std::string refusal = "That would be more than one project can hold, so nothing was changed.";
  EXPECT_EQ(fx.notice_texts(), std::vector<std::string>{refusal});
  // The refusal is a plain notice, not an error, and goes to the log at info level with the same
  // words.
  EXPECT_FALSE(fx.notices.shown[0].error);
  EXPECT_THAT(log.lines, ::testing::Contains("[INFO sound_app::editor] an edit was refused: " + refusal));
  EXPECT_EQ(step_labels(fx), std::vector<std::string>{"Opened"});
  EXPECT_TRUE(fx.shell.lessons.empty());
}

// Moves of the same marker in quick succession become one step that holds the last position, so a
// drag does not fill the history with every place it passed.
TEST_P(MarkerCommands, QuickMovesMergeIntoOneStep) {
  EditorFixture fx;
  fx.open(tab_of(GetParam(), std::vector<Marker>(5)));
  fx.run([](Editor& e, EditorContext& cx) {
    e.move_marker(1, 10, cx);
    e.move_marker(1, 20, cx);
  });
  EXPECT_EQ(step_labels(fx), (std::vector<std::string>{"Opened", "Move marker"}));
  // The other four markers still start at 0, so the moved one keeps its place in the list although
  // it is now out of order by start. That keeps the index valid from one move to the next.
  EXPECT_EQ(current_markers(fx)[1].start, 20u);
  // After the drag ends the next move is a step of its own.
  fx.update([](Editor& e, EditorContext& cx) {
    // Sets the mode by hand and ends the drag without any mouse events; ending it is what closes
    // the merged step.
    e.drag_mode = kDragMarker;
    e.end_area_drag(cx);
  });
  fx.run([](Editor& e, EditorContext& cx) { e.move_marker(1, 30, cx); });
  EXPECT_EQ(step_labels(fx).size(), 3u);
}

// The suffix names the kind in the test's name, so a failure tells whether the file or the session
// broke.
INSTANTIATE_TEST_SUITE_P(BothKinds, MarkerCommands, ::testing::Values(Kind::File, Kind::Session),
                         [](const auto& info) { return std::string(info.param == Kind::File ? "File" : "Session"); });

// The play position is set to 7000 from the start, so the first marker shows that a stopped file
// ignores it: the selection from 1000 to 5000 becomes a range of 4000 frames. Once playing, the
// same selection is ignored and a point lands at 7000.
TEST(MarkerCommandsFile, AStoppedFileMarksTheSelectionAndAPlayingOneThePlayPosition) {
  EditorFixture fx;
  fx.open(file_tab(48'000));
  select(fx, 1000, 5000);
  fx.update([](Editor& e, EditorContext&) { e.play.play_position = 7000; });
  fx.run([](Editor& e, EditorContext& cx) { e.add_marker(cx); });
  EXPECT_EQ(current_markers(fx), std::vector<Marker>{named("Marker 1", 1000, 4000)});
  EXPECT_EQ(fx.tab(0).view.start, 1000u);  // the selection stays
  EXPECT_EQ(fx.tab(0).view.end, 5000u);

  fx.playback.is_playing = true;
  fx.run([](Editor& e, EditorContext& cx) { e.add_marker(cx); });
  EXPECT_EQ(current_markers(fx), (std::vector<Marker>{named("Marker 1", 1000, 4000), named("Marker 2", 7000)}));

  // An empty selection gives a point marker at its start.
  fx.playback.is_playing = false;
  select(fx, 3000, 3000);
  fx.run([](Editor& e, EditorContext& cx) { e.add_marker(cx); });
  // Adding sorts by start: 3000 goes between 1000 and 7000 and so has index 1, while its number is
  // still the count of two plus one.
  EXPECT_EQ(current_markers(fx)[1], named("Marker 3", 3000));
}

// Nothing is playing and a selection exists, which for a file would give a range. A session takes
// the play position all the same and gets a point.
TEST(MarkerCommandsSession, ASessionAlwaysMarksThePlayPosition) {
  EditorFixture fx;
  fx.open(session_tab());
  select(fx, 1000, 5000);
  fx.update([](Editor& e, EditorContext&) { e.play.play_position = 96'000; });
  fx.run([](Editor& e, EditorContext& cx) { e.add_marker(cx); });
  EXPECT_EQ(current_markers(fx), std::vector<Marker>{named("Marker 1", 96'000)});
}

// The assistant's approved marker is the editor's edit: the same list, with the assistant's label.
TEST(MarkerCommandsAssistant, AnApprovedMarkerIsTheEditorsMarker) {
  const std::vector<Marker> existing = {named("Intro", 1000), named("Outro", 40'000, 500)};
  for (const Kind kind : {Kind::File, Kind::Session}) {
    EditorFixture fx;
    fx.open(tab_of(kind, existing));
    select(fx, 1000, 3000);
    // A file marks its selection from 1000 to 3000 and a session its play position, so both new
    // markers start at 1000, level with "Intro".
    fx.update([](Editor& e, EditorContext&) { e.play.play_position = 1000; });
    fx.run([](Editor& e, EditorContext& cx) { e.add_marker(cx); });
    // Equal starts put the new marker after the existing one, so it is found at index 1 for both
    // kinds.
    const Marker added = current_markers(fx)[1];

    // The assistant works on a tab of its own with the same starting markers, so the two results
    // can be compared as whole documents.
    ai::testing::FakeToolEditor assistant;
    assistant.open.push_back(tab_of(kind, existing));
    assistant.active = 0;
    DocumentTab& tab = assistant.open[0];
    auto [sender, replies] = base::make_channel<ai_connect::ToolReply>();
    // The change names the tab and the revision it was approved for, both read from the tab just
    // now, so they match. The marker's values are those the editor itself chose.
    ai::apply_approved_change(assistant, {tab.id, tab.document_revision},
                              ai::MarkerRequest{added.name, added.start, added.length},
                              ai::PendingReply(std::move(sender)));
    // Nothing here waits: the reply must already be in the channel when the call returns.
    ASSERT_TRUE(replies.try_receive().has_value());

    EXPECT_TRUE(document::Document::eq(tab.document(), fx.tab(0).document()));
    EXPECT_EQ(document::markers_of(tab.document()), current_markers(fx));
    EXPECT_EQ(tab.history.current_step().label.text(), "Marker (AI)");
    EXPECT_EQ(fx.tab(0).history.current_step().label.text(), "Marker");
  }
}

// Clicking a marker row and grabbing a marker flag: selection, seek, reveal, renaming, and the
// drag they arm; none makes a step.

// A 10 s file (or a session with a 10 s clip) viewed from `view_start` over a span of 2 s.
void open_viewed(EditorFixture& fx, bool session, std::vector<Marker> markers, double view_start = 0) {
  fx.open(with_markers(session ? testing::session_of_clips({{testing::media_clip(1, 0, 480'000)}})
                               : testing::file_tab(480'000),
                       std::move(markers)));
  fx.update([&](Editor& e, EditorContext&) {
    e.active()->view_start = view_start;
    // 1000 pixels of 96 frames each show 96'000 frames. A tenth of that is 9'600 and half is
    // 48'000, the two distances the reveal test counts with.
    e.active()->view_width = 1000;
    e.active()->frames_per_pixel = 96;
  });
}

// Calls the operation with what a marker row would pass: its index, its start and end, and the
// number of clicks.
void click(EditorFixture& fx, std::size_t index, std::uint64_t start, std::uint64_t end, std::size_t count) {
  fx.run([&](Editor& e, EditorContext& cx) { e.operations->click_marker(e, index, start, end, count, cx); });
}

// A start outside the view, or past 95 % of it, is put a tenth of a view from the left edge:
// 100'000 - 9'600 = 90'400. The 95 % line lies at 91'200, so 92'000 moves the view to 82'400
// although it is still visible. The result is held between 0 and half a view before the end: 1'000
// gives 0, and 470'000 gives 480'000 - 48'000 = 432'000.
TEST(MarkerGestures, AClickSelectsAFilesRangeSeeksAndRevealsTheStart) {
  const struct {
    const char* name;
    bool session;
    std::uint64_t start, end;
    double view_start;
    std::pair<std::uint64_t, std::uint64_t> selection;
    double view_after;
  } rows[] = {
      {"a range of a file, right of the view", false, 100'000, 120'000, 0, {100'000, 120'000}, 90'400},
      {"a point in view", false, 50'000, 50'000, 0, {0, 0}, 0},
      {"past 95 % of the view", false, 92'000, 92'000, 0, {0, 0}, 82'400},
      {"near the end: half a view before it", false, 470'000, 470'000, 0, {0, 0}, 432'000},
      {"left of the view", false, 1'000, 1'000, 50'000, {0, 0}, 0},
      {"a range of a session selects nothing", true, 100'000, 120'000, 0, {0, 0}, 90'400},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EditorFixture fx;
    open_viewed(fx, row.session, {Marker{"M", row.start, row.end - row.start, ""}}, row.view_start);
    click(fx, 0, row.start, row.end, 1);
    EXPECT_EQ(std::make_pair(fx.tab(0).view.start, fx.tab(0).view.end), row.selection);
    EXPECT_EQ(fx.read().play.play_position, row.start);
    EXPECT_EQ(fx.tab(0).view_start, row.view_after);
    // Still the opening step alone: selecting, seeking and revealing are not edits.
    EXPECT_EQ(fx.tab(0).history.steps.size(), 1u);
  }
}

// Sends only the call with count 2, without the single click that comes first in real use, so the
// play position and the view must stay at 0. An index past the list opens no sheet.
TEST(MarkerGestures, ADoubleClickOpensTheRenameSheetWithoutSeeking) {
  EditorFixture fx;
  open_viewed(fx, false, {Marker{"Verse", 100'000, 0, ""}});
  click(fx, 1, 100'000, 100'000, 2);  // a stale index
  EXPECT_EQ(ui::kit::open_sheet_count(fx.h.window()), 0u);
  click(fx, 0, 100'000, 100'000, 2);
  EXPECT_EQ(ui::kit::open_sheet_count(fx.h.window()), 1u);
  EXPECT_EQ(fx.read().play.play_position, 0u);
  EXPECT_EQ(fx.tab(0).view_start, 0);
}

// The view starts at frame 1000 with 10 frames to a pixel. A pointer 50 pixels in is at frame
// 1500, which is 300 after the marker at 1200; at 10 pixels it is at 1100, which gives -100, so
// the offset has to be signed. In the tracks area the 232 pixels of headers are taken off first.
TEST(MarkerGestures, AGrabHoldsThePointersDistanceToTheMarkerStart) {
  const struct {
    const char* name;
    bool session;
    bool tracks;
    float x;  // right of the area's left edge
    std::size_t index;
    std::optional<std::int64_t> offset;  // none: nothing armed
  } rows[] = {
      {"wave area, right of the start", false, false, 50, 1, 300},
      {"wave area, left of the start", false, false, 10, 1, -100},
      {"wave area of a session", true, false, 50, 1, 300},
      {"tracks area, past its headers", true, true, 232 + 50, 1, 300},
      {"tracks area of a single file", false, true, 50, 1, std::nullopt},
      {"a stale index", false, false, 50, 2, std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EditorFixture fx;
    open_viewed(fx, row.session, {Marker{"A", 500, 0, ""}, Marker{"B", 1200, 0, ""}}, 1000);
    // The bounds of the last frame, or of a frame that drew no area.
    fx.update([](Editor& e, EditorContext&) {
      e.active()->frames_per_pixel = 10;
      // Bounds that a frame has already set are kept, and only an empty value is filled in, so the
      // test does not depend on which area was drawn.
      if (!*e.area_bounds) *e.area_bounds = ui::Bounds{{100, 0}, {1000, 200}};
    });
    // The pointer is placed from the real left edge, since the offset counts from there and not
    // from the window.
    const float left = (*fx.read().area_bounds)->left();
    ui::MouseDownEvent down;
    down.position = {left + row.x, 50};
    fx.run([&](Editor& e, EditorContext& cx) {
      if (row.tracks) {
        e.begin_marker_drag_tracks(row.index, down, cx);
      } else {
        e.begin_marker_drag_wave(row.index, down, cx);
      }
    });
    if (!row.offset) {
      // A grab that finds no marker or no tracks must do nothing at all: no drag is armed and the
      // play position stays at 0.
      EXPECT_EQ(fx.read().drag_mode, document::kNoDrag);
      EXPECT_EQ(fx.read().play.play_position, 0u);
      continue;
    }
    EXPECT_EQ(fx.read().drag_mode, kDragMarker);
    const auto* drag = std::get_if<MarkerDrag>(&fx.read().drag_payload);
    ASSERT_NE(drag, nullptr);
    EXPECT_EQ(drag->index, 1u);
    EXPECT_EQ(drag->offset, *row.offset);
    // The grab also seeks, to the marker's start and not to the frame under the pointer.
    EXPECT_EQ(fx.read().play.play_position, 1200u);
  }
}

// Without the area's bounds a pointer position cannot be turned into a frame, so the grab must
// give up and leave no drag armed.
TEST(MarkerGestures, NoGrabBeforeTheAreaWasLaidOut) {
  EditorFixture fx;
  open_viewed(fx, false, {Marker{"A", 500, 0, ""}});
  fx.update([](Editor& e, EditorContext&) { e.area_bounds->reset(); });
  fx.run([](Editor& e, EditorContext& cx) { e.begin_marker_drag_wave(0, ui::MouseDownEvent{}, cx); });
  EXPECT_EQ(fx.read().drag_mode, document::kNoDrag);
}

}  // namespace
}  // namespace sound_app::editor
