// What the editor does with the answers of its panels and questions where a close or a quit
// waits on them, and with several files chosen to insert into a session.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "audio/export/export_to_file.h"
#include "base/testing/temp_folder.h"
#include "editor/tests/editor_doubles.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;
using testing::file_tab;

// Answers are given as button positions in the question, so these two must follow the order of its
// buttons.
constexpr std::size_t kSave = 0;
constexpr std::size_t kDontSave = 1;

TEST(FileDialogAnswers, DontSaveThenQuitLeavesNothingForTheNextStart) {
  EditorFixture fx;
  fx.open(file_tab(480, "Take.wav", /*dirty=*/true));
  // The edit is committed and settled before the question is asked, so the review meets a tab with
  // finished work in it rather than a pending change.
  fx.commit_edit();
  fx.settle();
  fx.panels->prompt_answers = {kDontSave};
  bool quit = false;
  fx.run([&](Editor& e, EditorContext& cx) {
    // The callback stands for the quit itself: it runs only when the review lets the quit go on,
    // so the flag tells whether quitting was allowed.
    e.review_unsaved_tabs({}, [&quit](Editor&, EditorContext&) { quit = true; }, cx);
  });
  EXPECT_TRUE(quit);
  const ui::WeakEntity<Editor> weak = fx.editor.downgrade();
  // Discarding at the question has to count here too; otherwise the work the user just declined
  // would be offered again.
  EXPECT_EQ(keep_work_for_recovery(fx.h.app(), &weak), JournalOutcome::NothingToKeep);
  // What the next start would offer: no journal at all.
  EXPECT_TRUE(fx.journalled().empty());
  EXPECT_TRUE(document::Journal::scan(fx.instance_folder.path()).empty());
}

TEST(FileDialogAnswers, SavingANeverSavedTabAsksForAPathAndACancelStopsTheQuit) {
  EditorFixture fx;
  fx.open(file_tab(480, "Take.wav", /*dirty=*/true));
  fx.panels->prompt_answers = {kSave};  // the save panel that follows answers nothing
  bool quit = false;
  fx.run([&](Editor& e, EditorContext& cx) {
    e.review_unsaved_tabs({}, [&quit](Editor&, EditorContext&) { quit = true; }, cx);
  });
  EXPECT_EQ(fx.panels->save_options.size(), 1u);
  // An unanswered save panel counts as a cancel: the quit callback is not run, and the tab stays
  // open with its changes still unsaved.
  EXPECT_FALSE(quit);
  EXPECT_EQ(fx.read().tabs.size(), 1u);
  EXPECT_FALSE(fx.tab(0).clean());
}

TEST(FileDialogAnswers, ThreeFilesInsertedIntoASessionMakeThreeTracks) {
  base::testing::TempFolder folder;
  std::vector<std::filesystem::path> chosen;
  for (const char* name : {"Host.wav", "Guest.wav", "Jingle.wav"}) {
    chosen.push_back(folder.path() / name);
    // Real files are written because the insertion reads them from disk. Each holds 4800 frames at
    // 48 kHz, a tenth of a second.
    ASSERT_TRUE(audio::export_to_file(dsp::AudioBuffer::silent(48000, 1, 4800),
                                      audio::ExportFormat{audio::ExportFormat::Wav{audio::PcmDepth::Int24}}, {}, {},
                                      chosen.back()));
  }
  EditorFixture fx;
  fx.open(testing::session_tab(0));
  // A position other than 0 tells clips placed at the playhead from clips placed at the start of
  // the session.
  fx.update([](Editor& e, EditorContext&) { e.play.play_position = 9600; });
  // One answer holding three paths, as from a single panel with several files chosen, not three
  // panels in turn.
  fx.panels->open_answers.push_back(chosen);
  fx.run([](Editor& e, EditorContext& cx) { e.prompt_insert_audio(cx); });
  const session::Session& session = *fx.tab(0).session();
  std::vector<std::string> names;
  for (const session::Track& track : session.tracks) {
    names.push_back(track.name);
    ASSERT_EQ(track.clips.size(), 1u) << track.name;
    // All three clips start at the playhead. Had the files been laid end to end, the second would
    // start at 14400, which is 9600 plus the 4800 frames of the first.
    EXPECT_EQ(track.clips.front().start, 9600u) << track.name;
  }
  // Sorted because the test makes no claim about the order in which the tracks are added.
  std::ranges::sort(names);
  EXPECT_EQ(names, (std::vector<std::string>{"Guest", "Host", "Jingle"}));
}

}  // namespace
}  // namespace sound_app::editor
