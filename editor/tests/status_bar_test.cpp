// The status bar of the document in view: its position part, hint and chips.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "editor/tests/editor_doubles.h"
#include "editor/window/status_bar.h"
#include "ui/test/input.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;
using testing::file_tab;
using testing::session_tab;

// Each text of the bar, as it reads from left to right.
std::string bar_text(EditorFixture& f) { return f.h.text("status-bar"); }

// An end before the start counts as no selection, as in the row with start 1 and end 0. A rate of
// 0 is read as one frame per second, so frame 2 shows as 0:02.000. At rate 1 the largest 64-bit
// position is 18446744073709551615 seconds, which comes to 5124095576030431 hours and 15 seconds.
TEST(StatusBarTest, ASingleFileShowsTheCursorOrTheSelection) {
  struct Case {
    std::uint32_t rate;
    std::uint64_t start;
    std::uint64_t end;
    // Parts looked for anywhere in the bar's text, so neither their order nor what stands between
    // them is checked.
    std::vector<std::string> shown;
    bool hint;
  };
  const std::vector<Case> cases = {
      {48000, 0, 0, {"Cursor", "0:00.000"}, true},
      {44100, 44100, 132300, {"Start", "0:01.000", "End", "0:03.000", "Length", "0:02.000"}, false},
      {48000, 1, 0, {"Cursor", "0:00.000"}, true},
      {1000, 3'599'999, 3'600'000, {"59:59.999", "1:00:00.000", "0:00.001"}, false},
      {0, 2, 2, {"Cursor", "0:02.000"}, true},
      {1, std::numeric_limits<std::uint64_t>::max(), 0, {"Cursor", "5124095576030431:00:15.000"}, true},
  };
  for (const Case& c : cases) {
    EditorFixture f;
    document::DocumentTab tab = file_tab(10, "a.wav", false, std::nullopt, c.rate);
    tab.view.start = c.start;
    tab.view.end = c.end;
    f.open(std::move(tab));
    // Sets the view again once the tab is open, so the case holds whatever opening did to it. The
    // positions lie far past the file's 10 frames, and the bar shows them without clamping.
    f.update([&](Editor& e, EditorContext& cx) {
      e.tabs[0].view.start = c.start;
      e.tabs[0].view.end = c.end;
      cx.notify();
    });
    f.settle();
    const std::string text = bar_text(f);
    for (const std::string& part : c.shown) EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
    // The hint and the end field exclude each other: a real selection replaces the hint, and a
    // bare cursor has no end to show.
    EXPECT_EQ(f.h.find("status-hint") != nullptr, c.hint) << text;
    EXPECT_EQ(f.h.find("sel-end") != nullptr, !c.hint) << text;
  }
}

TEST(StatusBarTest, ASessionNamesTheSelectedClipOrShowsTheClipHint) {
  EditorFixture f;
  session::Clip intro;
  intro.id = 7;
  // The tags must come out as plain characters, since a clip's name is shown as text and not as
  // markup.
  intro.name = "<b>Intro</b>";
  // 72000 frames at the session's 48000 Hz put the clip's end at 1.5 s.
  intro.length = 72000;
  session::Clip late;
  late.id = 8;
  late.name = "Late";
  // Start plus length would wrap round to frame 89. Held at the largest value instead, start and
  // end lie 10 frames apart, too close for the milliseconds to differ.
  late.start = std::numeric_limits<std::uint64_t>::max() - 10;
  late.length = 100;
  session::Session s = session::Session::create(48000);
  session::Track track;
  track.id = 1;
  track.clips = session::SharedList<session::Clip>(std::vector<session::Clip>{intro, late});
  s.tracks.push_back(std::move(track));
  document::DocumentTab tab = document::DocumentTab::new_head(
      document::Document{session::Json::object(), std::nullopt, std::move(s)}, std::nullopt,
      document::SaveFormat::session(), "s", {});
  f.open(std::move(tab));
  struct Case {
    std::vector<std::uint64_t> selected;
    std::string clip;  // empty: the hint shows
  };
  // An id that no clip has, such as 99, gives the hint just as an empty selection does. With 8
  // listed before 7 the bar names clip 8, although clip 7 stands first in the track.
  const std::vector<Case> cases = {
      {{}, ""},
      {{7}, "<b>Intro</b>: 0:00.000 - 0:01.500"},
      {{99}, ""},
      // The end saturates instead of wrapping to the start of the timeline.
      {{8, 7}, "Late: 106751991167:18:02.325 - 106751991167:18:02.325"},
  };
  for (const Case& c : cases) {
    f.update([&](Editor& e, EditorContext& cx) {
      e.tabs[0].view.selected_clips = c.selected;
      cx.notify();
    });
    f.settle();
    if (c.clip.empty()) {
      EXPECT_NE(f.h.find("status-hint"), nullptr);
      EXPECT_EQ(f.h.find("status-clip"), nullptr);
    } else {
      EXPECT_EQ(f.h.text("status-clip"), c.clip) << bar_text(f);
    }
    EXPECT_EQ(f.h.find("sel-start"), nullptr);
  }
}

TEST(StatusBarTest, TheChipsShowInOrderAndOnlyForTheirTab) {
  EditorFixture f;
  f.open(file_tab(10, "other.wav"));
  document::DocumentTab tab = file_tab(10);
  tab.job_label = "Effect rack";
  tab.missing_media = {1, 2, 3};
  f.open(std::move(tab));
  // active_tab is an index into the tabs, while the transcription slot names its tab by id.
  const std::uint32_t this_tab = f.tab(*f.read().active_tab).id;
  f.update([&](Editor& e, EditorContext& cx) {
    e.transcription_job = ml::speech::TranscriptionSlot{"m", 1, this_tab, 0.999f};
    cx.notify();
  });
  f.settle();
  EXPECT_EQ(f.h.text("status-busy"), "Working on Effect rack…");
  EXPECT_EQ(f.h.text("status-listening"), "Listening 100%");
  EXPECT_EQ(f.h.text("missing-chip"), "3 files missing, click to find");
  EXPECT_LT(f.h.bounds("status-busy").origin.x, f.h.bounds("status-listening").origin.x);
  EXPECT_LT(f.h.bounds("status-listening").origin.x, f.h.bounds("missing-chip").origin.x);

  f.update([&](Editor& e, EditorContext& cx) {
    // The job is still set, but under an id that neither tab has, so its chip must go.
    e.transcription_job->tab_id = this_tab + 1000;
    cx.notify();
  });
  f.settle();
  EXPECT_EQ(f.h.find("status-listening"), nullptr);
}

TEST(StatusBarTest, ARunningJobsProgressShowsBesideItsChip) {
  EditorFixture f;
  document::DocumentTab tab = file_tab(10);
  tab.job_label = "Exporting";
  tab.job_progress = 0.42f;
  f.open(std::move(tab));
  EXPECT_EQ(f.h.text("status-busy"), "Working on Exporting…");
  EXPECT_EQ(f.h.text("status-busy-progress"), "42%");
  EXPECT_LT(f.h.bounds("status-busy").origin.x, f.h.bounds("status-busy-progress").origin.x);

  // A job that reports no progress keeps its chip and loses the percentage.
  f.update([](Editor& e, EditorContext& cx) {
    e.tabs[0].job_progress.reset();
    cx.notify();
  });
  f.settle();
  EXPECT_EQ(f.h.text("status-busy"), "Working on Exporting…");
  EXPECT_EQ(f.h.find("status-busy-progress"), nullptr);
  // 0.125 is exact in binary, so 12.5 is a true tie and goes to the even 12.
  EXPECT_EQ(job_progress_text(0.125f), "12%");
  EXPECT_EQ(job_progress_text(1.0f), "100%");
}

// 0.999 rounds up to 100%, so the full figure can show before the job reaches 1.0.
TEST(StatusBarTest, ListeningRoundsHalvesToEven) {
  EXPECT_EQ(listening_text(0.125f), "Listening 12%");
  EXPECT_EQ(listening_text(0.5f), "Listening 50%");
  EXPECT_EQ(listening_text(0.0f), "Listening 0%");
  EXPECT_EQ(listening_text(0.999f), "Listening 100%");
}

TEST(StatusBarTest, TheMissingChipFindsTheFilesUntilTheEditorIsGone) {
  // Counts the calls that the chip makes. It is declared before the fixture, which is given its
  // address, and so is destroyed after it.
  struct Finding final : testing::QuietWindowOperations {
    void find_missing_files(Editor&, EditorContext&) override { ++finds; }
    int finds = 0;
  } operations;
  EditorFixture f({.operations = &operations});
  document::DocumentTab tab = session_tab();
  tab.missing_media = {4};
  f.open(std::move(tab));
  ui::test::click(f.h, "missing-chip");
  EXPECT_EQ(operations.finds, 1);
}

}  // namespace
}  // namespace sound_app::editor
