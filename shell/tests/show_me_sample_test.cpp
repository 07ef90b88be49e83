/*
 * Follows "Show me" from the click to the card against an editor that writes down its calls.
 * open_sample_by_id installs a copy of the guide's sample, asks for it to be opened and then
 * checks at intervals whether the editor has a new document; after that, or when the checks run
 * out, it prepares the panels and points the card. No document is really opened here: a test
 * raises the editor's opened count to stand for it and moves the clock by hand.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "base/testing/captured_log.h"
#include "base/testing/temp_folder.h"
#include "shell/home/sample.h"
#include "shell/learn/guides.h"
#include "shell/learn/show_me.h"
#include "shell/tests/recording_shell_editor.h"
#include "shell/tests/start_content.h"
#include "texts/language.h"
#include "ui/test/harness.h"

namespace shell::learn {
namespace {

using namespace std::chrono_literals;

// "Show me" on a recording editor, with the built-in samples installed under a home fixture.
class ShowMeSample : public ::testing::Test {
 protected:
  // File names and card texts are compared in English, so the language is set first. The samples
  // folder is a temporary one, which keeps the installed copies away from the user's files and
  // gives each test an empty start.
  ShowMeSample() {
    l10n::ui_language = 0;
    host->content.sample_list = home::built_in_samples();
    h.app().set_global(AppHostGlobal{host});
    h.app().set_global(ShellEditorGlobal{editor});
    h.app().set_global(home::SamplesFolderGlobal{folder.path()});
  }
  void checks(int count) {
    for (int i = 0; i < count; ++i) h.advance(kShowMeCheckEvery);
  }
  // Joins the paths of all open requests since the list was last cleared, in the order they were
  // made.
  std::vector<std::filesystem::path> opened() const {
    std::vector<std::filesystem::path> paths;
    for (const auto& request : host->content.opened) paths.insert(paths.end(), request.begin(), request.end());
    return paths;
  }

  base::testing::TempFolder folder;
  ui::test::Harness h;
  std::shared_ptr<testing::StartHost> host = std::make_shared<testing::StartHost>();
  std::shared_ptr<testing::RecordingShellEditor> editor = std::make_shared<testing::RecordingShellEditor>();
};

TEST_F(ShowMeSample, EachGuideOpensItsPracticeFileThenPreparesAndPointsTheCard) {
  struct Row {
    std::string guide;
    std::string installed;  // under the samples folder; empty for a new empty document
    std::string prepare;    // the page the card's preparation shows, empty for none
    std::string card;
  };
  // The order of the rows matters. The folder is kept through the loop and an installed file is
  // never overwritten, so each further use of a sample gets the next number: the hum dialogue
  // serves open, play, fix and markers and ends at 4. Moving or adding a row shifts the numbers
  // below it.
  const std::vector<Row> rows{
      {"open", "Dialogue with hum.flac", "", "tour editor: Single file / Edit one recording itself: cut, repair, add effects."},
      {"play", "Dialogue with hum 2.flac", "", "tour transport: Play / Plays from the playhead, or the selection. Press again to pause."},
      {"edit", "Narration with clicks.flac", "", "tour editor: Cut / Drag across the waveform to select. Shift-click extends the selection."},
      {"export", "Narration with clicks 2.flac", "", "tour export: Export / Save a copy to share, upload or send."},
      {"fix", "Dialogue with hum 3.flac", "fixes", "tour panel: Fix my recording / One click for a cleaner, clearer voice at the loudness you chose."},
      {"noise", "Reading with fan noise.flac", "fixes", "tour panel: Learn noise / Select a moment where only the noise is heard, then learn it so Reduce noise knows what to take away."},
      {"clicks", "Narration with clicks 3.flac", "effects", "tour browser: Remove clicks / Takes out short clicks, pops and mouth sounds."},
      {"loud", "Narration with clicks 4.flac", "fixes", "tour panel: Loudness / Sets the overall loudness for a podcast, radio or video platform, with safe peaks."},
      {"record", "", "", "tour transport: Record / Records from your microphone: onto the selected track in a session, otherwise into a new file."},
      {"session", "Podcast session/Podcast session.zsound", "", "tour editor: Multitrack / Mix several recordings on tracks; your files stay unchanged."},
      {"markers", "Dialogue with hum 4.flac", "markers", "tour panel: Markers / Double-click a marker to rename it. Markers become chapters when you export."},
      {"effects", "Birds at dawn.mp3", "effects", "tour browser: Room sound / Places the sound in a room, from a small booth to a large hall."},
      {"ringtone", "Piano piece.mp3", "", "tour editor: Select about 30 seconds / Drag across the waveform to select. Shift-click extends the selection."},
  };
  const std::vector<Guide> guides = built_in_guides();
  ASSERT_EQ(guides.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.guide);
    ASSERT_EQ(guides[i].id, row.guide);
    ASSERT_TRUE(guides[i].show_me);
    editor->calls.clear();
    host->content.opened.clear();
    open_sample_by_id(*guides[i].show_me, h.app());
    std::vector<std::string> expected;
    // The record guide has no sample: the editor is asked for an empty document at once, and its
    // call comes before the card's.
    if (row.installed.empty()) {
      expected.push_back("new empty 48000 Hz mono");
      EXPECT_TRUE(opened().empty());
    } else {
      EXPECT_EQ(opened(), std::vector<std::filesystem::path>{folder.path() / "samples" / row.installed});
      EXPECT_TRUE(std::filesystem::is_regular_file(folder.path() / "samples" / row.installed));
    }
    // Has to come after the call above, as the wait looks for a rise over the count at its start.
    // The count is not reset between rows.
    ++editor->opened;
    checks(1);
    // The editor notes the preparation and the card as one entry, the page name in front.
    expected.push_back(row.prepare.empty() ? row.card : row.prepare + " " + row.card);
    EXPECT_EQ(editor->calls, expected);
  }
}

TEST_F(ShowMeSample, OpenedAt200MsTheCardComesAtTheNextCheckAndNeverOpenedAfterAHundred) {
  const ShowMe values{ShowMePrepare::Nothing, "editor", "Title", "Body", "piano"};
  open_sample_by_id(values, h.app());
  // Checks come every 50 ms. Three of them and 49 ms more make 199 ms, so the document opened now
  // is first seen by the fourth check, at 200.
  checks(3);
  h.advance(49ms);
  ++editor->opened;
  EXPECT_TRUE(editor->calls.empty());
  h.advance(1ms);
  EXPECT_EQ(editor->calls, (std::vector<std::string>{"tour editor: Title / Body"}));

  editor->calls.clear();
  // The count is still 1 from the first half, but that is the old document and does not end this
  // wait. The card comes with the last of the hundred checks, after five seconds.
  open_sample_by_id(values, h.app());
  checks(kShowMeChecks - 1);
  EXPECT_TRUE(editor->calls.empty());
  checks(1);
  EXPECT_EQ(editor->calls, (std::vector<std::string>{"tour editor: Title / Body"}));
}

TEST_F(ShowMeSample, AnUnknownSampleIsLoggedOpensNothingAndTheCardStillComes) {
  base::testing::CapturedLog log;
  open_sample_by_id({ShowMePrepare::Nothing, "editor", "Title", "Body", "nowhere"}, h.app());
  EXPECT_EQ(log.lines, std::vector<std::string>{"[WARN shell::learn] no sample nowhere"});
  EXPECT_TRUE(opened().empty());
  // Nothing will open, so the wait runs its full length before the card comes.
  checks(kShowMeChecks);
  EXPECT_EQ(editor->calls, (std::vector<std::string>{"tour editor: Title / Body"}));
}

TEST_F(ShowMeSample, NoCardWithoutAnEditorOrOnceItHasGoneDuringTheWait) {
  // Without an editor at the start the sample is not even opened. In the second half it is opened,
  // and the editor goes while the wait is running.
  editor->gone = true;
  open_sample_by_id({ShowMePrepare::Nothing, "editor", "Title", "Body", "piano"}, h.app());
  EXPECT_TRUE(opened().empty());
  editor->gone = false;
  open_sample_by_id({ShowMePrepare::Nothing, "editor", "Title", "Body", "piano"}, h.app());
  EXPECT_EQ(opened().size(), 1u);
  editor->gone = true;
  // One check beyond the limit, so a card at the very end of the wait would be noticed too.
  checks(kShowMeChecks + 1);
  EXPECT_TRUE(editor->calls.empty());
}

}  // namespace
}  // namespace shell::learn
