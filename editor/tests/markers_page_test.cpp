// The Markers page: rows with their times, what a click, a double click and the delete button do,
// the hints, the marker commands and the transcription's progress.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "editor/tests/panel_fixture.h"

namespace sound_app::editor {
namespace {

using namespace testing;

// Sets the markers on a copy of the document and starts a new history from it, so the list belongs
// to the first step. That step is then marked as the saved one.
document::DocumentTab file_with_markers(std::vector<session::Marker> markers) {
  document::DocumentTab tab = file_tab(200'000);
  document::Document doc = tab.document();
  std::get<document::SoundFile>(doc.body).markers = std::make_shared<const std::vector<session::Marker>>(std::move(markers));
  document::DocumentTab marked = document::DocumentTab::new_head(std::move(doc), std::nullopt, tab.save_format, "m.wav", {});
  marked.history.saved_at = 0;
  return marked;
}

// The times follow from 48'000 frames a second: the range ends at 48'000 + 72'000 = 120'000
// frames, which is 0:02.500, and 172'800'000 frames are 3600 seconds, so the hours appear. Name
// and time stand together without a space because the row's text is read as one string. Markup in
// a name is shown as typed.
TEST(MarkersPageTest, RowsShowNamesAndMillisecondTimes) {
  PanelFixture p;
  const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
  p.open(file_with_markers({{"<b>Intro</b>", 0, 0, ""},
                            {"One second", 48'000, 0, ""},
                            {"Range", 48'000, 72'000, ""},
                            {"An hour", 172'800'000, 0, ""},
                            {"To the end", most - 5, 10, ""}}));
  p.show_right(kMarkersPage);
  EXPECT_EQ(p.f.h.text("marker-0"), "<b>Intro</b>0:00.000");
  EXPECT_EQ(p.f.h.text("marker-1"), "One second0:01.000");
  EXPECT_EQ(p.f.h.text("marker-2"), "Range0:01.000 - 0:02.500");
  EXPECT_EQ(p.f.h.text("marker-3"), "An hour1:00:00.000");
  // Start plus length is larger than 64 bits can hold here, and a plain sum would wrap round to 4.
  // The row must still read as a range; the exact end is left open.
  EXPECT_NE(p.f.h.text("marker-4").find(" - "), std::string::npos);
  EXPECT_NE(p.f.h.text("right-scroll").find("Double-click a marker to rename it."), std::string::npos);
  EXPECT_FALSE(p.disabled_button("export-markers"));
}

// Up to the switch of run_markers the operations are only logged, so the calls can be read without
// their effects. The logged arguments are index, start, end and click count; the range gives 2000
// + 500 = 2500, while a point has its start as its end.
TEST(MarkersPageTest, AClickJumpsADoubleClickRenamesAndDeleteStaysOnItsButton) {
  PanelFixture p;
  p.open(file_with_markers({{"Point", 1000, 0, ""}, {"Range", 2000, 500, ""}}));
  p.show_right(kMarkersPage);
  p.click("marker-1");
  EXPECT_EQ(p.ops.log, std::vector<std::string>{"click_marker(1, 2000, 2500, 1)"});
  // The raw mouse events below add to the log, so the entry of the first click is taken out here.
  p.ops.log.clear();
  const ui::Point at = ui::test::centre(p.f.h, "marker-0");
  ui::test::mouse_down(p.f.h, at);
  ui::test::mouse_up(p.f.h, at);
  ui::test::mouse_down(p.f.h, at);
  ui::test::mouse_up(p.f.h, at);
  // A double click arrives as two calls, with count 1 and then 2, so the row has already acted on
  // the first click when the second comes.
  EXPECT_EQ(p.ops.log, (std::vector<std::string>{"click_marker(0, 1000, 1000, 1)", "click_marker(0, 1000, 1000, 2)"}));

  // From here the operations really run, so the marker list and the play position change.
  p.ops.run_markers = true;
  // 300 is the start of neither marker, so a delete click that also reached the row would show as
  // a jump.
  p.f.update([](Editor& e, EditorContext& cx) { e.set_play_position(300, false, cx); });
  p.f.settle();
  const std::uint64_t playhead = p.f.read().play.play_position;
  const document::ViewState view = p.f.tab(0).view;
  p.click("marker-delete-1");
  EXPECT_EQ(p.ops.log, std::vector<std::string>{"delete_marker(1)"});
  EXPECT_EQ(p.f.read().play.play_position, playhead);
  EXPECT_EQ(p.f.tab(0).view.start, view.start);
  EXPECT_EQ(p.f.tab(0).view.end, view.end);
  EXPECT_EQ(p.f.tab(0).sound_file()->markers->size(), 1u);

  // A point marker moves the play position to its start and selects nothing.
  p.click("marker-0");
  EXPECT_EQ(p.f.read().play.play_position, 1000u);
  EXPECT_TRUE(p.f.tab(0).view.selection_empty());
}

// The markers lie 48 frames or 1 ms apart, so number 1999 starts at 95'952 frames and shows
// 0:01.999. Each id carries the index in the whole list, not the place among the built rows, and
// the last click proves it.
TEST(MarkersPageTest, ALongListBuildsTheRowsNearTheViewUnderTheirOwnIds) {
  PanelFixture p;
  std::vector<session::Marker> markers;
  for (int i = 0; i < 2000; ++i) markers.push_back({fmt::format("Marker {}", i), static_cast<std::uint64_t>(i) * 48, 0, ""});
  p.open(file_with_markers(std::move(markers)));
  p.show_right(kMarkersPage);
  EXPECT_TRUE(p.shown("marker-0"));
  EXPECT_FALSE(p.shown("marker-1999"));
  // The distance between the first two rows is kept to compare with the last two: rows built after
  // scrolling must have the same spacing.
  const float row = p.f.h.bounds("marker-1").origin.y - p.f.h.bounds("marker-0").origin.y;
  // Far more than the list needs to reach its end, as long as a row is lower than about 50 pixels.
  ui::test::scroll(p.f.h, ui::test::centre(p.f.h, "right-scroll"), {ui::ScrollDelta::Unit::Pixels, {0, -100'000}});
  p.f.settle();
  ASSERT_TRUE(p.shown("marker-1999"));
  EXPECT_FALSE(p.shown("marker-0"));
  EXPECT_EQ(p.f.h.text("marker-1999"), "Marker 19990:01.999");
  EXPECT_NEAR(p.f.h.bounds("marker-1999").origin.y - p.f.h.bounds("marker-1998").origin.y, row, 0.01);
  EXPECT_TRUE(p.shown("export-markers"));
  p.click("marker-1999");
  EXPECT_EQ(p.ops.log, std::vector<std::string>{"click_marker(1999, 95952, 95952, 1)"});
}

// With the operations running, the click selects 2000 to 2000 + 500 and puts the play position at
// the start of the range.
TEST(MarkersPageTest, ARangeMarkerSelectsItsRange) {
  PanelFixture p;
  p.ops.run_markers = true;
  p.open(file_with_markers({{"Range", 2000, 500, ""}}));
  p.show_right(kMarkersPage);
  p.click("marker-0");
  EXPECT_EQ(p.f.tab(0).view.start, 2000u);
  EXPECT_EQ(p.f.tab(0).view.end, 2500u);
  EXPECT_EQ(p.f.read().play.play_position, 2000u);
}

TEST(MarkersPageTest, WithoutMarkersTheHintShowsAndExportIsDisabled) {
  PanelFixture p;
  p.open(file_tab(10));
  p.show_right(kMarkersPage);
  EXPECT_NE(p.f.h.text("right-scroll").find("No markers yet. Press M during playback or at the cursor."), std::string::npos);
  EXPECT_TRUE(p.disabled_button("export-markers"));
  EXPECT_FALSE(p.disabled_button("import-markers"));
  EXPECT_FALSE(p.disabled_button("transcribe"));
  // Pairs each button's id with the one call it must log. These buttons work without markers; only
  // export needs some.
  const std::vector<std::pair<std::string, std::string>> clicks = {
      {"add-marker", "add_marker"}, {"import-markers", "import_markers"}, {"transcribe", "transcribe"}};
  for (const auto& [id, call] : clicks) {
    p.click(id);
    EXPECT_EQ(p.ops.log, std::vector<std::string>{call}) << id;
  }
}

TEST(MarkersPageTest, TranscriptionShowsItsProgressOnItsTabAndBlocksOthers) {
  PanelFixture p;
  p.open(file_tab(10));
  // The tab opened last is the active one, so the job of the first tab is seen from outside at
  // first.
  p.open(file_tab(10, "b.wav"));
  p.show_right(kMarkersPage);
  const std::uint32_t first = p.f.tab(0).id;
  // The slot names its tab by id. The field is written directly, so notify is needed for the page
  // to be drawn again.
  p.f.update([&](Editor& e, EditorContext& cx) {
    e.transcription_job = ml::speech::TranscriptionSlot{"base", 7, first, 0.42f};
    cx.notify();
  });
  p.f.settle();
  // On another tab the button is there but disabled, and there is no cancel, because the job is
  // not this tab's.
  EXPECT_TRUE(p.disabled_button("transcribe"));
  EXPECT_FALSE(p.shown("transcribe-cancel"));
  p.f.update([](Editor& e, EditorContext& cx) { e.activate_tab(0, cx); });
  p.f.settle();
  // On the job's own tab the progress takes the place of the button, and 0.42 reads as 42%.
  EXPECT_EQ(p.f.h.text("transcribe-progress"), "Listening 42%");
  EXPECT_FALSE(p.shown("transcribe"));
  EXPECT_EQ(p.f.h.text("transcribe-cancel"), "Cancel");
  p.click("transcribe-cancel");
  EXPECT_EQ(p.ops.log, std::vector<std::string>{"cancel_speech_job"});
}

// No job is running here, so the disabled button comes from the tab being a session. Export
// depends only on there being a marker.
TEST(MarkersPageTest, ASessionListsItsMarkersButCannotTranscribe) {
  PanelFixture p;
  p.open(testing::edited_session(session_tab(), [](session::Session& s) { s.markers.push_back({"Cue", 48'000, 0, ""}); }));
  p.show_right(kMarkersPage);
  EXPECT_EQ(p.f.h.text("marker-0"), "Cue0:01.000");
  EXPECT_TRUE(p.disabled_button("transcribe"));
  EXPECT_FALSE(p.disabled_button("export-markers"));
}

}  // namespace
}  // namespace sound_app::editor
