/*
 * Drives an editor through a fixture and checks what opening, closing, activating and refreshing
 * tabs leave behind. The tests open prepared tabs, run calls on the editor with its context, then
 * read the editor state back beside what the doubles recorded: playback log, prompts, notices and
 * removed journal ids. Answers to prompts are queued before the call that asks. Table tests build
 * a fresh fixture per row, so one row cannot leak into the next. Several tests clear the playback
 * log after setup, because opening a tab writes to it as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/editor_tasks.h"
#include "editor/tests/editor_doubles.h"
#include "ui/input/dispatch.h"
#include "base/testing/temp_folder.h"

namespace sound_app::editor {
namespace {

using document::DocumentTab;
using document::ViewState;
using testing::EditorFixture;
using testing::file_tab;
using testing::session_tab;

// Button positions in the save prompt, in the order that the Don't save test pins down. A queued
// prompt answer is one of these indices.
constexpr std::size_t kSave = 0, kDontSave = 1, kCancel = 2;

TEST(DocumentTabsTest, TabsTakeIdsFromOneAndTheNewTabBecomesActive) {
  EditorFixture fx;
  fx.open(file_tab(10, "a.wav"));
  fx.open(file_tab(10, "b.wav", /*dirty=*/true));
  EXPECT_EQ(fx.tab(0).id, 1u);
  EXPECT_EQ(fx.tab(1).id, 2u);
  EXPECT_EQ(fx.read().next_tab_id, 3u);
  EXPECT_EQ(fx.read().active_tab, 1u);
  // One entry per open: the first tab stops playback too, although nothing was open before it.
  EXPECT_EQ(fx.playback.log, (std::vector<std::string>{"stop all", "stop all"}));
  // Only the tab that did not start saved is journalled at once.
  EXPECT_EQ(fx.journalled(), std::vector<std::uint32_t>{2});
  // The count of opened documents only grows.
  EXPECT_EQ(fx.read().opened_count, 2u);
  // Two tabs less one plus one leaves two open, yet the count below must read 3, so it cannot be
  // taken from the size of the tab list.
  fx.run([](Editor& e, EditorContext& cx) { e.close_tab(0, cx); });
  fx.open(file_tab(10, "c.wav"));
  EXPECT_EQ(fx.read().opened_count, 3u);
}

TEST(DocumentTabsTest, ClosingPicksTheNextActiveTab) {
  struct Case {
    std::size_t tabs;
    std::size_t active;
    // Both this and `active` are indices before the close; `active_after` is an index into the
    // shortened list.
    std::size_t closed;
    std::optional<std::size_t> active_after;
    std::string active_name;  // the document active afterwards
  };
  const std::vector<Case> cases = {
      {3, 2, 2, 1, "1"},  // the active last tab: the new last one
      {3, 2, 0, 1, "2"},  // before the active one: the same document, one lower
      {3, 0, 2, 0, "0"},  // after it: unchanged
      {3, 1, 1, 1, "2"},  // the active middle tab: the one that moved into its place
      {1, 0, 0, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    EditorFixture fx;
    for (std::size_t i = 0; i < c.tabs; ++i) fx.open(file_tab(10, std::to_string(i)));
    // Opening leaves the last tab active, so the row's own active tab has to be set explicitly.
    fx.run([&](Editor& e, EditorContext& cx) { e.activate_tab(c.active, cx); });
    // Read before the close: afterwards the same index names another tab or none at all.
    const std::uint32_t closed_id = fx.tab(c.closed).id;
    fx.run([&](Editor& e, EditorContext& cx) { e.close_tab(c.closed, cx); });
    EXPECT_EQ(fx.read().tabs.size(), c.tabs - 1);
    EXPECT_EQ(fx.read().active_tab, c.active_after) << c.tabs << " " << c.active << " " << c.closed;
    if (c.active_after) {
      // The name is what tells the rows apart. Closing 0 of 3 with 2 active and closing 1 of 3
      // with 1 active both end at index 1 on document "2", one by shifting down and one by taking
      // the neighbour.
      EXPECT_EQ(fx.tab(*c.active_after).name, c.active_name);
    }
    EXPECT_EQ(fx.removed(), std::vector<std::uint32_t>{closed_id});
    // The start screen takes the focus only when the last tab goes.
    EXPECT_EQ(fx.shell.start_screen_focused, c.active_after ? 0 : 1);
  }
}

TEST(DocumentTabsTest, BadIndicesChangeNothing) {
  EditorFixture fx;
  fx.open(file_tab(10));
  fx.playback.log.clear();
  fx.run([](Editor& e, EditorContext& cx) {
    // With one tab open, 1 is the first index past the end; the two calls below go further out.
    e.close_tab(1, cx);
    e.request_close_tab(5, cx);
    e.activate_tab(3, cx);
    e.activate_tab(0, cx);  // already active
  });
  EXPECT_EQ(fx.read().tabs.size(), 1u);
  EXPECT_TRUE(fx.playback.log.empty());
  EXPECT_TRUE(fx.panels->prompts.empty());
  EXPECT_TRUE(fx.notices.shown.empty());
}

TEST(DocumentTabsTest, RefreshingNormalisesTheRightPanelPage) {
  struct Case {
    bool session;
    bool selected_track;
    std::uint8_t page;
    std::uint8_t expected;
  };
  // A page that does not suit the document falls back to the fixes page: effects in a session
  // without a selected track, the mixer for a sound file, and a number such as 9 that is no page.
  // The others stay as they were.
  const std::vector<Case> cases = {
      {true, false, kEffectsPage, kFixesPage}, {true, true, kEffectsPage, kEffectsPage},
      {true, false, kMarkersPage, kMarkersPage}, {true, false, kMixerPage, kMixerPage},
      {true, false, kAnalysisPage, kAnalysisPage}, {false, false, kMixerPage, kFixesPage},
      {false, false, kEffectsPage, kEffectsPage}, {false, false, kAnalysisPage, kAnalysisPage},
      {false, false, kMarkersPage, kMarkersPage}, {false, false, 9, kFixesPage},
  };
  for (const Case& c : cases) {
    EditorFixture fx;
    DocumentTab tab = c.session ? session_tab() : file_tab(10);
    if (c.selected_track) tab.view.selected_track = 1;
    fx.run([&](Editor& e, EditorContext& cx) {
      // Set before the open, in the same run, so that the refresh made by opening the tab is what
      // normalises it.
      e.right_panel_page = c.page;
      e.open_tab(std::move(tab), std::nullopt, cx);
    });
    EXPECT_EQ(fx.read().right_panel_page, c.expected) << c.session << c.selected_track << int(c.page);
    // The frame after the refresh gives the document area the focus.
    EXPECT_FALSE(fx.read().focus_document_area);
    EXPECT_TRUE(ui::is_focused(fx.h.window(), fx.read().area_focus_handle));
    EXPECT_EQ(fx.read().drag_mode, document::kNoDrag);
  }
  // Without a document the mixer page falls back just as it does for a sound file.
  EditorFixture none;
  none.run([](Editor& e, EditorContext& cx) {
    e.right_panel_page = kMixerPage;
    e.refresh_active_tab(cx);
  });
  EXPECT_EQ(none.read().right_panel_page, kFixesPage);
}

TEST(DocumentTabsTest, SetSelectionHoldsAFileSelectionWithinItsLength) {
  struct Case {
    std::uint64_t start, end, expected_start, expected_end;
  };
  // The start is held to the file's length first, then the end is held between that start and the
  // length. So 1500 to 2000 in 1000 frames becomes 1000 to 1000, and the reversed 200 to 100
  // becomes an empty selection at 200, not a swapped one.
  const std::vector<Case> cases = {{1500, 2000, 1000, 1000}, {200, 100, 200, 200}, {10, 20, 10, 20}, {900, 5000, 900, 1000}};
  for (const Case& c : cases) {
    EditorFixture fx;
    fx.open(file_tab(1000));
    fx.run([&](Editor& e, EditorContext& cx) { e.set_selection(document::plain_view(c.start, c.end), cx); });
    EXPECT_EQ(fx.read().view_state(), document::plain_view(c.expected_start, c.expected_end)) << c.start << " " << c.end;
  }
  // A session's selection is not held to a length: the same 1500 to 2000 passes through unchanged.
  EditorFixture session;
  session.open(session_tab());
  session.run([](Editor& e, EditorContext& cx) { e.set_selection(document::plain_view(1500, 2000), cx); });
  EXPECT_EQ(session.read().view_state(), document::plain_view(1500, 2000));
  EXPECT_EQ(session.playback.log.back(), "update loop");

  // With no tab there is no view to write to, so the selection is dropped and the default view is
  // read back.
  EditorFixture empty;
  empty.run([](Editor& e, EditorContext& cx) { e.set_selection(document::plain_view(5, 9), cx); });
  EXPECT_EQ(empty.read().view_state(), ViewState{});
}

TEST(DocumentTabsTest, DontSaveClosesWithoutAJournalUntilTheNextEdit) {
  EditorFixture fx;
  fx.open(file_tab(10, "Take.wav", /*dirty=*/true));
  fx.panels->prompt_answers = {kDontSave};
  fx.run([](Editor& e, EditorContext& cx) { e.request_close_tab(0, cx); });
  ASSERT_EQ(fx.panels->prompts.size(), 1u);
  const ui::Prompt& asked = fx.panels->prompts[0];
  EXPECT_EQ(asked.level, ui::PromptLevel::Warning);
  EXPECT_EQ(asked.message, "Save the changes to “Take.wav”?");
  EXPECT_EQ(asked.detail, "");
  ASSERT_EQ(asked.buttons.size(), 3u);
  EXPECT_EQ(asked.buttons[0].label, "Save");
  EXPECT_EQ(asked.buttons[0].role, ui::PromptButton::Role::Confirm);
  EXPECT_EQ(asked.buttons[1].label, "Don’t save");
  EXPECT_EQ(asked.buttons[1].role, ui::PromptButton::Role::Plain);
  EXPECT_EQ(asked.buttons[2].label, "Cancel");
  EXPECT_EQ(asked.buttons[2].role, ui::PromptButton::Role::Cancel);
  EXPECT_TRUE(fx.read().tabs.empty());
  // Tab 1 is removed from the journal twice. Closing accounts for one removal, as the closing test
  // shows; the other belongs to the Don't save answer.
  EXPECT_EQ(fx.removed(), (std::vector<std::uint32_t>{1, 1}));

  // A discarded tab counts as clean only at the revision it was discarded at.
  fx.open(file_tab(10, "Again.wav", /*dirty=*/true));
  fx.panels->prompt_answers = {kDontSave};
  // The tab is named by its id here, not its index: it sits at index 0 but has id 2, since the
  // closed tab's id is not handed out again. The continuation is empty, so the tab stays open
  // after the answer.
  fx.run([](Editor& e, EditorContext& cx) { e.ask_save_changes(2, {}, cx); });
  EXPECT_TRUE(fx.tab(0).clean());
  fx.commit_edit();
  fx.settle();
  EXPECT_FALSE(fx.tab(0).clean());
}

TEST(DocumentTabsTest, CancelOrADismissedPromptLeavesTheTabOpen) {
  // The empty optional stands for a prompt dismissed without pressing a button; it must count as
  // Cancel, not as consent to discard.
  for (const std::optional<std::size_t> answer : {std::optional<std::size_t>(kCancel), std::optional<std::size_t>()}) {
    EditorFixture fx;
    fx.open(file_tab(10, "Take.wav", /*dirty=*/true));
    fx.panels->prompt_answers = {answer};
    fx.run([](Editor& e, EditorContext& cx) { e.request_close_tab(0, cx); });
    EXPECT_EQ(fx.read().tabs.size(), 1u);
    EXPECT_FALSE(fx.tab(0).clean());
    // The tab still holds unsaved changes, so its journal has to survive.
    EXPECT_TRUE(fx.removed().empty());
  }
}

TEST(DocumentTabsTest, AReviewRunsItsContinuationOnlyWhenEveryTabWasSettled) {
  base::testing::TempFolder folder;
  EditorFixture fx;
  fx.open(file_tab(10, "one.wav", true));
  fx.open(file_tab(10, "clean.wav"));
  fx.open(file_tab(10, "two.wav", true));
  fx.open(file_tab(10, "three.wav", true));
  // Three answers serve four tabs, because clean.wav has nothing to save and is passed over.
  fx.panels->prompt_answers = {kDontSave, kSave, kCancel};
  // Used by the one Save answer, which needs a destination for two.wav.
  fx.panels->save_answers = {folder.path() / "two.wav"};
  int finished = 0;
  fx.run([&](Editor& e, EditorContext& cx) {
    e.review_unsaved_tabs({}, [&finished](Editor&, EditorContext&) { ++finished; }, cx);
  });
  ASSERT_EQ(fx.panels->prompts.size(), 3u);
  EXPECT_EQ(fx.panels->prompts[2].message, "Save the changes to “three.wav”?");
  EXPECT_EQ(finished, 0);
  // Cancelling at the third prompt does not take back the answers already given: the first tab
  // stays discarded and the third stays saved.
  EXPECT_TRUE(fx.tab(0).clean());
  EXPECT_TRUE(fx.tab(2).clean());
  EXPECT_FALSE(fx.tab(3).clean());
  EXPECT_EQ(fx.read().active_tab, 3u);  // each asked tab is shown first

  // One answer is enough this time, as only three.wav is still unsaved.
  fx.panels->prompt_answers = {kDontSave};
  fx.run([&](Editor& e, EditorContext& cx) {
    e.review_unsaved_tabs({}, [&finished](Editor&, EditorContext&) { ++finished; }, cx);
  });
  EXPECT_EQ(finished, 1);
}

TEST(DocumentTabsTest, ActivationStopsThePlayerAndPumpsOnlyAfterAnAcceptedStop) {
  struct Case {
    bool has_player;
    bool accepted;
    std::vector<std::string> log;
  };
  // The take is finished first in all rows, even without a player. The pump follows only a stop
  // that the player accepted.
  const std::vector<Case> cases = {
      {true, true, {"finish take", "stop", "pump"}},
      {true, false, {"finish take", "stop"}},
      {false, false, {"finish take"}},
  };
  for (const Case& c : cases) {
    EditorFixture fx;
    fx.open(file_tab(10, "a"));
    fx.open(file_tab(10, "b"));
    fx.playback.has_player = c.has_player;
    fx.playback.stop_accepted = c.accepted;
    fx.playback.log.clear();
    fx.run([](Editor& e, EditorContext& cx) {
      e.play.playing_document = true;
      e.play.previewing = true;
      // Prepared for tab 2 at revision 1, the tab being left, so activating the other tab has to
      // discard it.
      e.prepared_playback = PreparedPlayback{2, 1, false};
      e.activate_tab(0, cx);
    });
    EXPECT_EQ(fx.playback.log, c.log);
    EXPECT_EQ(fx.read().active_tab, 0u);  // a refused stop does not stop the activation
    EXPECT_FALSE(fx.read().play.playing());
    EXPECT_FALSE(fx.read().prepared_playback);
  }
}

TEST(DocumentTabsTest, AChangeRebuildsPlaybackPreparedForAnotherRevision) {
  struct Case {
    bool playing;
    bool override_document;
    std::uint32_t tab_id;
    bool prepared_after;
    bool rebuilt;
  };
  // Playback prepared for the changed tab is rebuilt while playing and dropped while stopped. An
  // override document, or playback that belongs to another tab (7 here), is left alone in spite of
  // the edit.
  const std::vector<Case> cases = {
      {true, false, 1, true, true}, {false, false, 1, false, false},
      {true, true, 1, true, false}, {true, false, 7, true, false},
  };
  for (const Case& c : cases) {
    EditorFixture fx;
    fx.open(file_tab(10));
    fx.playback.is_playing = c.playing;
    fx.run([&](Editor& e, EditorContext&) { e.prepared_playback = PreparedPlayback{c.tab_id, 1, c.override_document}; });
    fx.playback.log.clear();
    fx.commit_edit();
  fx.settle();
    EXPECT_EQ(fx.read().prepared_playback.has_value(), c.prepared_after);
    EXPECT_EQ(fx.playback.log == std::vector<std::string>{"prepare"}, c.rebuilt);
  }
}

TEST(DocumentTabsTest, UndoWaitsForTheDragAndTheDragsEndBreaksMerging) {
  EditorFixture fx;
  fx.open(file_tab(10));
  fx.commit_edit();
  fx.settle();
  fx.run([](Editor& e, EditorContext& cx) {
    // Any mode other than no drag will do: the undo is turned away and step 1 stays current.
    e.drag_mode = 3;
    e.undo_redo(true, cx);
  });
  EXPECT_EQ(fx.tab(0).history.current, 1u);
  fx.run([](Editor& e, EditorContext& cx) {
    // Stamped as just edited, so that the empty time checked below shows that something cleared
    // it.
    e.active()->history.last_edit_at = now(cx);
    // Has to come before the undo, which is refused for as long as a drag is under way.
    e.end_area_drag(cx);
    e.undo_redo(true, cx);
  });
  EXPECT_FALSE(fx.tab(0).history.last_edit_at);
  EXPECT_EQ(fx.tab(0).history.current, 0u);
  EXPECT_TRUE(fx.tab(0).clean());
  // The revision does not go back with the history: step 0 is current again while the revision
  // stands at 3.
  EXPECT_EQ(fx.tab(0).document_revision, 3u);
}

TEST(DocumentTabsTest, TheStartScreenStopsPlaybackAndEndsTheTour) {
  EditorFixture fx;
  fx.open(file_tab(10));
  fx.playback.log.clear();
  fx.run([](Editor& e, EditorContext& cx) {
    e.drag_mode = 1;
    e.show_start_screen(cx);
  });
  EXPECT_FALSE(fx.read().active_tab);
  EXPECT_EQ(fx.read().drag_mode, document::kNoDrag);
  EXPECT_EQ(fx.playback.log, std::vector<std::string>{"stop all"});
  EXPECT_EQ(fx.shell.tours_finished, 1);
  EXPECT_EQ(fx.shell.start_screen_focused, 1);
  // No tab is active any more, so the default view is reported even though a file was opened.
  EXPECT_EQ(fx.read().view_state(), ViewState{});
}

}  // namespace
}  // namespace sound_app::editor
