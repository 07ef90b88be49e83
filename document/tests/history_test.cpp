/*
 * Tests the undo history of a document tab: when commits merge, what undo and redo restore, how
 * the saved state is followed, and how old steps are let go. A tab starts with one step, the
 * opened document. A commit compares the new document with the current step, then pushes a step,
 * replaces the current one or records nothing, and updates views, revisions and change times. The
 * saved state is an index into the steps, so dropping or replacing steps has to adjust it. Times
 * are passed in, so no test waits on a real clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "base/background_release.h"
#include "document/history/document_tab.h"
#include "document/history/reopen_check.h"
#include "document/samples_mut.h"
#include "document/tests/document_fixtures.h"

namespace sound_app::document {
namespace {

using namespace testing;
using namespace std::chrono_literals;

// The body is a session instead of a sound file, so tests can change it through small settings
// such as a volume.
Document session_document() { return Document{session::Json::object(), std::nullopt, small_session()}; }

// `saved_at` is the index of the step that matches the file on disk; the default 0 makes a freshly
// opened tab clean.
DocumentTab tab_of(Document document, std::optional<std::size_t> saved_at = 0) {
  return DocumentTab{History::start(std::move(document), std::string_view("Opened"), saved_at)};
}

// The current session with track `index`'s volume at `db`.
Document volume_changed(const DocumentTab& tab, std::size_t index, float db) {
  Document next = tab.document();
  session_of(next).tracks.edit(index).strip.volume_db = db;
  return next;
}

// Start equals end, so this view selects nothing.
ViewState cursor_at(std::uint64_t frame) { return plain_view(frame, frame); }

// An hour past the clock's zero leaves room for the case that steps five seconds back.
const Instant t0 = Instant{} + 1h;

// A commit merges only if it has the same kind as the last edit and comes less than 600 ms after
// it, with no undo or drag end in between. Merging replaces the current step, so the number of
// steps stays the same.
TEST(CommitMergingTest, MergesOnlyQuickRepeatsOfTheSameAdjustmentAtTheEnd) {
  const EditKind track_a = edit_kind(Adjustment::TrackVolume, 2);
  const EditKind track_b = edit_kind(Adjustment::TrackVolume, 3);
  struct Commit {
    std::size_t track;
    Instant at;
    bool undo_first = false;
    bool drag_end_first = false;
  };
  struct Case {
    const char* name;
    std::vector<Commit> commits;
    std::size_t steps;
  };
  // The last number includes the opened step, so two merged commits give 2 and two separate ones
  // give 3. 599 ms still merges and 600 ms does not; a clock that went back merges as well. In the
  // undo case the third commit follows an edit of the same kind by 100 ms, yet it pushes a step,
  // which takes the place of the undone one.
  const std::vector<Case> cases = {
      {"same track 100 ms apart", {{0, t0}, {0, t0 + 100ms}}, 2},
      {"then 700 ms later", {{0, t0}, {0, t0 + 100ms}, {0, t0 + 800ms}}, 3},
      {"599 ms apart", {{0, t0}, {0, t0 + 599ms}}, 2},
      {"600 ms apart", {{0, t0}, {0, t0 + 600ms}}, 3},
      {"different tracks", {{0, t0}, {1, t0 + 100ms}}, 3},
      {"clock went back", {{0, t0}, {0, t0 - 5s}}, 2},
      {"drag end between", {{0, t0}, {0, t0 + 100ms, false, true}}, 3},
      {"after an undo", {{0, t0}, {1, t0 + 1s}, {1, t0 + 1100ms, true}}, 3},
  };
  for (const Case& c : cases) {
    DocumentTab tab = tab_of(session_document());
    float db = -1.0f;
    for (const Commit& commit : c.commits) {
      if (commit.undo_first) {
        ASSERT_TRUE(tab.undo_redo(true, kNoDrag, commit.at));
      }
      if (commit.drag_end_first) tab.end_drag();
      // The kind has to name the same track the commit changes, since the kind is what decides a
      // merge, not the content of the document.
      const EditKind kind = commit.track == 0 ? track_a : track_b;
      EXPECT_EQ(tab.commit_merging(volume_changed(tab, commit.track, db), kind, "Volume", commit.at),
                CommitResult(true))
          << c.name;
      // Each commit needs a new volume; repeating one would leave the document unchanged and the
      // commit would return false.
      db -= 1.0f;
    }
    EXPECT_EQ(tab.history.steps.size(), c.steps) << c.name;
    EXPECT_EQ(tab.history.current, c.steps - 1) << c.name;
  }
}

// `commit_merging` takes no view and uses the tab's own. The merged step keeps view 10 as the one
// undo goes back to and takes view 20 as its new end. Both commits raise the document revision,
// from 1 to 3, though only one step was added. The first unsaved time stays at `t0` while the last
// change time moves on.
TEST(CommitMergingTest, AMergedStepKeepsItsFirstViewAndTakesTheLatestDocument) {
  DocumentTab tab = tab_of(session_document());
  const EditKind kind = edit_kind(Adjustment::TrackVolume, 2);
  tab.view = cursor_at(10);
  ASSERT_TRUE(tab.commit_merging(volume_changed(tab, 0, -3.0f), kind, "Volume", t0).value());
  tab.view = cursor_at(20);
  ASSERT_TRUE(tab.commit_merging(volume_changed(tab, 0, -6.0f), kind, "Volume", t0 + 100ms).value());

  ASSERT_EQ(tab.history.steps.size(), 2u);
  const HistoryStep& step = tab.history.current_step();
  EXPECT_EQ(step.view_before, cursor_at(10));
  EXPECT_EQ(step.view_after, cursor_at(20));
  EXPECT_EQ(step.label.text(), "Volume");
  EXPECT_EQ(std::get<session::Session>(step.document.body).tracks[0].strip.volume_db, -6.0f);
  EXPECT_EQ(tab.document_revision, 3u);
  EXPECT_EQ(tab.first_unsaved_change_at, t0);
  EXPECT_EQ(tab.last_change_at, t0 + 100ms);
  // Step 0 was never merged into.
  EXPECT_EQ(std::get<session::Session>(tab.history.steps[0].document.body).tracks[0].strip.volume_db,
            0.0f);
}

TEST(CommitMergingTest, NeverMergesIntoTheOpenedDocument) {
  DocumentTab tab = tab_of(session_document());
  const EditKind kind = edit_kind(Adjustment::TrackVolume, 2);
  // Set by hand so that the commit 1 ms later meets the conditions on kind and time. It must still
  // push: merging into step 0 would overwrite the opened document and leave nothing to undo to.
  tab.history.last_edit_kind = kind;
  tab.history.last_edit_at = t0;
  ASSERT_TRUE(tab.commit_merging(volume_changed(tab, 0, -3.0f), kind, "Volume", t0 + 1ms).value());
  EXPECT_EQ(tab.history.steps.size(), 2u);
}

// An equal document gives false, which is not an error. The view is still taken if it differs, and
// only then does its revision rise; the document revision and the change times stay as they were.
TEST(CommitTest, AnUnchangedDocumentRecordsNothingButTakesANewView) {
  DocumentTab tab = tab_of(session_document());
  EXPECT_EQ(tab.commit(tab.document(), "Cut", tab.view, t0), CommitResult(false));
  EXPECT_EQ(tab.view_revision, 1u);

  EXPECT_EQ(tab.commit(tab.document(), "Cut", cursor_at(5), t0), CommitResult(false));
  EXPECT_EQ(tab.view, cursor_at(5));
  EXPECT_EQ(tab.view_revision, 2u);
  EXPECT_EQ(tab.document_revision, 1u);
  EXPECT_EQ(tab.history.steps.size(), 1u);
  EXPECT_FALSE(tab.last_change_at.has_value());

  EXPECT_EQ(tab.commit_merging(tab.document(), 1, "Volume", t0), CommitResult(false));
  EXPECT_EQ(tab.view_revision, 2u);
}

// A plain commit clears the time of the last edit. The volume change 10 ms after it therefore
// pushes a step, although its kind and timing would fit the first one: the opened step plus three
// commits makes 4.
TEST(CommitTest, PushesWithTheViewsBeforeAndAfterAndBreaksMerging) {
  DocumentTab tab = tab_of(session_document());
  const EditKind kind = edit_kind(Adjustment::TrackVolume, 2);
  ASSERT_TRUE(tab.commit_merging(volume_changed(tab, 0, -3.0f), kind, "Volume", t0).value());
  // Set before the commit because the new step records the tab's view at that moment as the one to
  // restore on undo.
  tab.view = cursor_at(1);
  ASSERT_TRUE(tab.commit_named(volume_changed(tab, 1, -3.0f), "Rename", cursor_at(2), t0 + 10ms)
                  .value());
  EXPECT_FALSE(tab.history.last_edit_at.has_value());
  EXPECT_EQ(tab.history.current_step().view_before, cursor_at(1));
  EXPECT_EQ(tab.history.current_step().view_after, cursor_at(2));
  EXPECT_EQ(tab.history.current_step().label.text(), "Rename");
  EXPECT_EQ(tab.view, cursor_at(2));
  ASSERT_TRUE(tab.commit_merging(volume_changed(tab, 0, -9.0f), kind, "Volume", t0 + 20ms).value());
  EXPECT_EQ(tab.history.steps.size(), 4u);
}

// A clip gain that is not a number makes `commit` refuse with an error, as opposed to the plain
// false of an unchanged document. The refusal is complete: the view passed in, cursor 9, is not
// taken, and no revision or time moves.
TEST(CommitTest, ARefusalChangesNothing) {
  DocumentTab tab = tab_of(session_document());
  Document next = tab.document();
  session_of(next).tracks.edit(0).clips.edit(0).gain_db = std::numeric_limits<float>::quiet_NaN();
  const auto result = tab.commit(std::move(next), "Clip volume", cursor_at(9), t0);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error(), "That would be more than one project can hold, so nothing was changed.");
  EXPECT_EQ(tab.history.steps.size(), 1u);
  EXPECT_EQ(tab.view, ViewState{});
  EXPECT_EQ(tab.view_revision, 1u);
  EXPECT_EQ(tab.document_revision, 1u);
  EXPECT_FALSE(tab.first_unsaved_change_at.has_value());
}

// Undo fails on the first step, redo on the last, and both bounds leave the tab as it was. A drag
// in progress blocks undo too; 0 is a real drag value, so "no drag" has to be passed as `kNoDrag`.
TEST(UndoRedoTest, MovesBetweenStepsRestoringTheirViews) {
  DocumentTab tab = tab_of(session_document());
  EXPECT_FALSE(tab.undo_redo(true, kNoDrag, t0));
  ASSERT_TRUE(tab.commit(volume_changed(tab, 0, -3.0f), "Volume", cursor_at(7), t0).value());
  EXPECT_FALSE(tab.undo_redo(false, kNoDrag, t0));
  EXPECT_FALSE(tab.undo_redo(true, /*drag=*/0, t0));
  EXPECT_EQ(tab.history.current, 1u);

  // Undo brings back the view from before the commit and redo the one from after it. Undo also
  // counts as a change: both revisions go from 2 to 3 and the last change time is updated.
  ASSERT_TRUE(tab.undo_redo(true, kNoDrag, t0 + 1s));
  EXPECT_EQ(tab.history.current, 0u);
  EXPECT_EQ(tab.view, ViewState{});
  EXPECT_EQ(tab.view_revision, 3u);
  EXPECT_EQ(tab.document_revision, 3u);
  EXPECT_EQ(tab.last_change_at, t0 + 1s);

  ASSERT_TRUE(tab.undo_redo(false, kNoDrag, t0 + 2s));
  EXPECT_EQ(tab.view, cursor_at(7));
  EXPECT_EQ(tab.history.steps.size(), 2u);
}

// Clean means that the current index equals `saved_at`, so undoing back to the saved step makes
// the tab clean again without a save.
TEST(CleanStateTest, ARemovedSavedStepStaysUnsavedForGood) {
  // Save, edit, undo: clean again.
  DocumentTab tab = tab_of(session_document());
  ASSERT_TRUE(tab.commit(volume_changed(tab, 0, -3.0f), "Volume", {}, t0).value());
  EXPECT_FALSE(tab.history.clean());
  ASSERT_TRUE(tab.undo_redo(true, kNoDrag, t0));
  EXPECT_TRUE(tab.history.clean());

  // Save at step 1, undo, edit: the saved step is gone.
  ASSERT_TRUE(tab.undo_redo(false, kNoDrag, t0));
  tab.history.saved_at = tab.history.current;
  ASSERT_TRUE(tab.undo_redo(true, kNoDrag, t0));
  // The new edit replaces step 1, where the file was saved, with another document at the same
  // index. Were `saved_at` left at 1, the tab would look clean while its content differs from the
  // file.
  ASSERT_TRUE(tab.commit(volume_changed(tab, 1, -3.0f), "Volume", {}, t0).value());
  EXPECT_FALSE(tab.history.saved_at.has_value());
  ASSERT_TRUE(tab.undo_redo(true, kNoDrag, t0));
  EXPECT_FALSE(tab.history.clean());

  // A merge into the saved step unsaves it too.
  tab.history.saved_at = tab.history.current;
  const EditKind kind = edit_kind(Adjustment::MasterVolume);
  ASSERT_TRUE(tab.undo_redo(false, kNoDrag, t0));
  tab.history.saved_at = tab.history.current;
  // Put in place after the redo so that the next commit qualifies as a quick repeat and merges
  // into the saved step. That step then no longer matches the file, so its index must be cleared.
  tab.history.last_edit_kind = kind;
  tab.history.last_edit_at = t0;
  Document next = tab.document();
  session_of(next).master.volume_db = -1.0f;
  ASSERT_TRUE(tab.commit_merging(std::move(next), kind, "Master volume", t0).value());
  EXPECT_EQ(tab.history.steps.size(), 2u);
  EXPECT_FALSE(tab.history.saved_at.has_value());
}

// `count` commits that each change the first sample to -i; the tab is saved
// after commit `saved`.
void commit_sample_edits(DocumentTab& tab, int count, int saved) {
  for (int i = 1; i <= count; ++i) {
    Document next = tab.document();
    // The buffer is shared with the step in the history, so `samples_mut` gives the copy its own
    // samples. That is why each of these steps costs a full buffer, and the value -i tells later
    // which commit a step came from.
    samples_mut(file_of(next)).channels[0][0] = static_cast<float>(-i);
    ASSERT_TRUE(tab.commit(std::move(next), "Silence", {}, t0).value());
    if (i == saved) tab.history.saved_at = tab.history.current;
  }
}

// Three full steps fit. The fourth commit makes the sum too large, and dropping the opened step
// frees 0 bytes, so step 1 goes as well; the fifth commit drops step 2. Commits 3, 4 and 5 remain,
// the first with sample -3, and the save made at step 2 is lost with it.
TEST(MemoryBudgetTest, DropsOldestStepsButNeverTheCurrentOne) {
  // Each sample edit of a 1000-frame mono file counts 4096 + 4000 bytes.
  constexpr std::uint64_t kStep = 4096 + 4000;
  DocumentTab tab = tab_of(file_document(ramp_audio(1, 1000)));
  tab.history.memory_budget = 3 * kStep;
  commit_sample_edits(tab, 5, 2);
  // Steps: 0 (size 0) … 5; the sum may not pass three steps.
  EXPECT_EQ(tab.history.steps.size(), 3u);
  EXPECT_EQ(tab.history.current, 2u);
  EXPECT_EQ(tab.history.steps.front().document.body.index(), 0u);
  EXPECT_EQ(file_of(tab.history.steps.front().document).audio->channels[0][0], -3.0f);
  EXPECT_FALSE(tab.history.saved_at.has_value());

  // A saved step that survives moves down with the drops.
  DocumentTab second = tab_of(file_document(ramp_audio(1, 1000)));
  second.history.memory_budget = 3 * kStep;
  commit_sample_edits(second, 4, 3);
  EXPECT_EQ(second.history.steps.size(), 3u);
  // Four commits leave 2, 3 and 4, so the step saved as index 3 is now at index 1.
  EXPECT_EQ(second.history.saved_at, std::optional<std::size_t>(1));

  // Even a budget below one step keeps the current one (and undoing back keeps
  // the redo steps).
  second.history.memory_budget = 1;
  // Changing the budget field drops nothing by itself, so the check has to be run here.
  second.history.enforce_budgets();
  EXPECT_EQ(second.history.steps.size(), 1u);
  EXPECT_EQ(second.history.current, 0u);
}

// The samples of the steps the history lets go are freed (on the release thread):
// the oldest over the budget, the redo steps a new edit replaces, and the document
// a merged edit replaces.
TEST(MemoryBudgetTest, TheSamplesOfTheStepsLetGoAreFreed) {
  // The function pointer is enough because the lambdas capture nothing; each uses a different way
  // to make the history give up the watched step.
  struct Case {
    const char* what;
    void (*let_go)(History&);
  };
  const Case cases[] = {
      {"over the budget", [](History& h) {
         h.memory_budget = 1;
         h.push(std::string_view("Silence"), file_document(ramp_audio(1, 10)), {}, {});
       }},
      {"redo steps replaced", [](History& h) {
         // Moves back to the opened step without going through undo, so the push finds the watched
         // step ahead of it and discards it.
         h.current = 0;
         h.push(std::string_view("Silence"), file_document(ramp_audio(1, 10)), {}, {});
       }},
      {"merged into", [](History& h) { h.replace_current(file_document(ramp_audio(1, 10)), {}); }},
  };
  for (const Case& c : cases) {
    History history = History::start(file_document(ramp_audio(1, 10)), std::string_view("Opened"), 0);
    Document edited = file_document(ramp_audio(1, 1000));
    // A weak pointer watches the samples without keeping them alive. It has to be taken before
    // `edited` is moved into the history.
    const std::weak_ptr<const dsp::AudioBuffer> watch = file_of(edited).audio;
    history.push(std::string_view("Silence"), std::move(edited), {}, {});
    c.let_go(history);
    // Samples are freed on another thread, so checking without this wait would be a race.
    // `history` is still alive here, so the release cannot come from its destructor.
    base::wait_for_background_release();
    EXPECT_TRUE(watch.expired()) << c.what;
  }
}

// Parts are compared by whether they are shared, not by content. One added marker makes a new
// list, so all three markers count: 4096 + 192. Samples count 4 bytes each: 2 channels of 100
// frames add 800.
TEST(StepSizeTest, CountsWhatAStepDoesNotShare) {
  const Document file = file_document(ramp_audio(2, 100), {marker(1), marker(2)});
  Document markers_only = file;
  file_of(markers_only).markers = std::make_shared<const std::vector<session::Marker>>(
      std::vector<session::Marker>{marker(1), marker(2), marker(3)});
  Document new_samples = file;
  // Nothing is written, but asking for writable samples is enough to separate them from `file`,
  // and so to make them count.
  samples_mut(file_of(new_samples));
  EXPECT_EQ(step_size(markers_only, file), 4096u + 64 * 3);
  EXPECT_EQ(step_size(new_samples, file), 4096u + 4 * 2 * 100);
  EXPECT_EQ(step_size(file_document(ramp_audio(0, 0)), file), 4096u);
  // The previous document is a sound file, so the session has nothing to share with it and is
  // counted in full.
  EXPECT_EQ(step_size(session_document(), file), 4096u + 1024 * 2 + 240 * 4);
}

// Two seconds are 96000 frames at 48000 Hz, so 200000 gives 104000. Frame 50000 is less than that
// from the start and gives 0; positions are unsigned, so a plain subtraction would wrap to a huge
// number. Without a position the second argument is returned unchanged, with no preroll taken off.
TEST(PrerollTest, StartsTwoSecondsEarlierAndStopsAtZero) {
  const DocumentTab tab = tab_of(file_document(ramp_audio(1, 10)));
  EXPECT_EQ(tab.preroll_start(50000, 7), 0u);
  EXPECT_EQ(tab.preroll_start(200000, 7), 104000u);
  EXPECT_EQ(tab.preroll_start(std::nullopt, 7), 7u);
}

}  // namespace
}  // namespace sound_app::document
