// The left panel: its tabs, the Files rows (media, open and recent documents), the effect list
// by mode and document, and the favourites.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/panels/panel_views.h"
#include "editor/tests/panel_fixture.h"

namespace sound_app::editor {
namespace {

using namespace testing;

TEST(LeftPanelTest, TheColumnIs248PxBesideTheAreaWithFilesFirst) {
  PanelFixture p;
  p.open(file_tab(48000, "talk.wav"));
  EXPECT_EQ(p.f.h.bounds("left-panel").size.width, 248);
  // The area starts exactly where the panel ends, with no gap and no overlap.
  EXPECT_EQ(p.f.h.bounds("left-panel").origin.x + 248, p.f.h.bounds("area").origin.x);
  EXPECT_TRUE(p.shown("open-doc-0"));
  EXPECT_TRUE(p.shown("left-scroll"));
  p.f.update([](Editor& e, EditorContext& cx) {
    e.show_panels = false;
    // The field is set directly, so the view has to be told to draw again before the checks.
    cx.notify();
  });
  p.f.settle();
  EXPECT_FALSE(p.shown("left-panel"));
  EXPECT_FALSE(p.shown("panel"));
}

TEST(LeftPanelTest, TheStripStoresFilesEffectsOrFavourites) {
  PanelFixture p;
  p.open(file_tab(10));
  // Files, stored as 0, is the tab shown at first, so it is clicked last; that way each click has
  // to change the stored value.
  const std::vector<std::pair<std::string, std::uint8_t>> clicks = {{"2", 2}, {"1", 1}, {"0", 0}};
  for (const auto& [index, stored] : clicks) {
    p.click_within("left-tabs", index);
    EXPECT_EQ(p.f.read().left_panel_tab, stored) << index;
  }
  EXPECT_NE(p.f.h.text("left-tabs").find("Favourites"), std::string::npos);
}

TEST(LeftPanelTest, CaptionsCutWholeSecondsAndWriteTheRateInKilohertz) {
  struct Case {
    std::uint64_t frames;
    std::uint32_t rate;
    std::string caption;
  };
  // Seconds are cut and the rate is rounded to one decimal: 9'045'000 frames at 44100 are 205.1 s,
  // shown as 3:25, and 60 Hz becomes 0.1 kHz. A rate of 0 must not divide by zero; it counts as 1,
  // so 3 frames give 0:03.
  const std::vector<Case> cases = {
      {2'646'000, 44100, "1:00, 44.1 kHz"}, {172'800'000, 48000, "1:00:00, 48 kHz"}, {0, 22050, "0:00, 22.1 kHz"},
      {59, 60, "0:00, 0.1 kHz"},            {3, 0, "0:03, 0 kHz"},                   {9'045'000, 44100, "3:25, 44.1 kHz"},
  };
  for (const Case& c : cases) EXPECT_EQ(panels::duration_rate_caption(c.frames, c.rate), c.caption) << c.frames;
}

TEST(LeftPanelTest, OpenDocumentsMarkTheActiveOneAndActivateOnClick) {
  PanelFixture p;
  p.open(file_tab(2'646'000, "one.wav", false, std::nullopt, 44100));
  p.open(session_tab(1, "show.zsound"));
  EXPECT_NE(p.f.h.text("open-doc-0").find("1:00, 44.1 kHz"), std::string::npos);
  EXPECT_NE(p.f.h.text("open-doc-1").find("show.zsound"), std::string::npos);
  const ui::Hsla selected = p.f.h.palette().primary_subtle;
  // The session was opened last and is therefore the active one.
  EXPECT_EQ(p.f.h.style("open-doc-1")->box.background.color, selected);
  EXPECT_NE(p.f.h.style("open-doc-0")->box.background.color, selected);
  p.click("open-doc-0");
  // The log records the request to the editor. It starts afresh with each click, so the tests
  // compare it with that click's call alone.
  EXPECT_EQ(p.ops.log, std::vector<std::string>{"activate_tab(0)"});
}

TEST(LeftPanelTest, RecentRowsLeaveOutOpenPathsAndShowAtMostEight) {
  PanelFixture p;
  p.open(file_tab(10, "open.wav", false, std::filesystem::path("/music/open.wav")));
  p.f.update([](Editor& e, EditorContext& cx) {
    // The doubled slash spells the path of the open tab differently, so paths have to be
    // normalised before they are compared.
    e.recent_files.paths = {"/music//open.wav"};
    for (int i = 0; i < 9; ++i) e.recent_files.paths.emplace_back(fmt::format("/music/take{}.wav", i));
    cx.notify();
  });
  p.f.settle();
  EXPECT_NE(p.f.h.text("left-scroll").find("Recently used"), std::string::npos);
  EXPECT_EQ(p.f.h.text("recent-0"), "take0.wav");
  EXPECT_TRUE(p.shown("recent-7"));
  // Ten paths are stored; the open one drops out, nine are left and the ninth is not shown.
  EXPECT_FALSE(p.shown("recent-8"));
  p.click("recent-2");
  // Rows are numbered after the open path has been left out: recent-2 is take2, although it is the
  // fourth path stored.
  EXPECT_EQ(p.ops.log, std::vector<std::string>{"open_path(/music/take2.wav)"});

  p.f.update([](Editor& e, EditorContext& cx) {
    e.recent_files.paths = {"/music/./open.wav"};
    cx.notify();
  });
  p.f.settle();
  EXPECT_FALSE(p.shown("recent-0"));
  // With its only path open, the section loses its heading as well as its rows.
  EXPECT_EQ(p.f.h.text("left-scroll").find("Recently used"), std::string::npos);
}

TEST(LeftPanelTest, SessionMediaInsertOnTheSelectedTrackOrLookForMissingFiles) {
  PanelFixture p;
  document::DocumentTab tab = testing::edited_session(session_with_selection(2), [](session::Session& s) {
    const session::MediaRef voice = media_ref(40, "/takes/voice.wav", 96000);
    const session::MediaRef gone = media_ref(41, "/takes/gone.wav", 96000);
    s.media.push_back(voice);
    s.media.push_back(gone);
  });
  // This is a track id, while the call below gets a position: id 2 is logged as 1, and id 99,
  // which no track has, is logged as none.
  tab.view.selected_track = 2;
  p.open(std::move(tab));
  // Opening looked for both files and found neither; one of them is taken as found again.
  p.change_tab([](document::DocumentTab& t) { t.missing_media = {41}; });
  EXPECT_NE(p.f.h.text("media-0").find("0:02, 48 kHz"), std::string::npos);
  EXPECT_NE(p.f.h.text("media-1").find("File missing"), std::string::npos);
  EXPECT_EQ(p.f.h.text("add-files"), "Insert audio…");
  p.click("media-0");
  EXPECT_EQ(p.ops.log, std::vector<std::string>{"load_files(/takes/voice.wav, 1)"});
  // A missing file cannot be inserted, so its row starts the search for missing files.
  p.click("media-1");
  EXPECT_EQ(p.ops.log, std::vector<std::string>{"find_missing_files"});
  p.change_tab([](document::DocumentTab& t) { t.view.selected_track = 99; });
  p.click("media-0");
  EXPECT_EQ(p.ops.log, std::vector<std::string>{"load_files(/takes/voice.wav, none)"});
  p.click("add-files");
  EXPECT_EQ(p.ops.log, std::vector<std::string>{"prompt_insert_audio"});
}

TEST(LeftPanelTest, ASessionWithoutMediaShowsItsHintThenTheOpenDocuments) {
  PanelFixture p;
  p.open(session_tab());
  const std::string text = p.f.h.text("left-scroll");
  // Positions in the panel's text stand for the order on screen.
  const auto session_part = text.find("In this session");
  const auto hint = text.find("No files yet. Drag audio files onto a track.");
  const auto open_now = text.find("Open now");
  ASSERT_NE(session_part, std::string::npos);
  EXPECT_LT(session_part, hint);
  EXPECT_LT(hint, open_now);
}

TEST(LeftPanelTest, AFileAddsFilesAndFolders) {
  PanelFixture p;
  p.open(file_tab(10));
  EXPECT_EQ(p.f.h.text("add-files"), "Add files or folders");
  EXPECT_EQ(p.f.h.text("left-scroll").find("In this session"), std::string::npos);
  p.click("add-files");
  EXPECT_EQ(p.ops.log, std::vector<std::string>{"prompt_open"});
}

// The ids of the effect rows shown, in order.
std::vector<int> effect_rows(PanelFixture& p) {
  std::vector<int> shown;
  // The bound equals the number of effects in Advanced mode; an effect with an id of 32 or more
  // would not be seen here until it is raised.
  for (int id = 0; id < 32; ++id) {
    if (p.shown(fmt::format("fx-{}", id))) shown.push_back(id);
  }
  return shown;
}

TEST(LeftPanelTest, TheEffectListFollowsTheModeAndDimsWhatCannotRunLive) {
  struct Case {
    bool advanced;
    bool session;
    std::size_t rows;
    std::size_t dimmed;
    bool trailing_hint;
  };
  // Only sessions dim effects, 9 of the 18 simple ones and 12 of all 32, because a file's effects
  // need not run live. The trailing hint depends on the mode alone.
  const std::vector<Case> cases = {
      {false, false, 18, 0, true}, {false, true, 18, 9, true}, {true, false, 32, 0, false}, {true, true, 32, 12, false}};
  for (const Case& c : cases) {
    PanelFixture p;
    p.set_advanced(c.advanced);
    p.open(c.session ? session_tab() : file_tab(10));
    p.show_left(kEffectsTab);
    const std::vector<int> rows = effect_rows(p);
    EXPECT_EQ(rows.size(), c.rows);
    std::size_t dimmed = 0;
    // Adds one for each row with exactly the dimmed opacity.
    for (int id : rows) dimmed += p.opacity(fmt::format("fx-{}", id)) == 0.45f;
    EXPECT_EQ(dimmed, c.dimmed) << c.advanced << c.session;
    const std::string text = p.f.h.text("left-scroll");
    EXPECT_EQ(text.find("More effects in Advanced mode.") != std::string::npos, c.trailing_hint);
    EXPECT_EQ(text.find("Click an effect to put it on the selected track.") != std::string::npos, c.session);
    if (!c.advanced) {
      // Pins which effects are simple, not just how many; a change to that choice needs this list
      // and the counts above changed together.
      const std::vector<int> simple = {0, 1, 2, 4, 7, 8, 10, 11, 12, 13, 14, 15, 18, 20, 21, 25, 27, 28};
      EXPECT_EQ(rows, simple);
    }
  }
}

TEST(LeftPanelTest, AnEffectRowOpensItsEffect) {
  PanelFixture p;
  p.open(file_tab(10));
  p.show_left(kEffectsTab);
  // Effect 21 is listed in both modes, so this does not depend on which one the fixture starts in.
  p.click("fx-21");
  EXPECT_EQ(p.ops.log, std::vector<std::string>{"open_effect(21)"});
}

TEST(LeftPanelTest, FavouritesApplyDeleteOnlyTheirOwnAndDimWithoutLiveEffects) {
  PanelFixture p;
  p.f.update([](Editor& e, EditorContext&) {
    // The last field decides on the delete button: the favourite with a value there has none, the
    // one with nullopt has one. The tags in the second name must show up as plain text.
    e.favourites = {{"Clean speech", {{dsp::RackEffectId::Hum, {}, true}, {dsp::RackEffectId::NoiseReduction, {}, true}},
                     std::string("clean")},
                    {"<b>Mine</b>", {{dsp::RackEffectId::Reverse, {}, true}}, std::nullopt}};
  });
  p.open(session_tab());
  p.show_left(kFavouritesTab);
  EXPECT_NE(p.f.h.text("favourite-0").find("2 effects"), std::string::npos);
  EXPECT_NE(p.f.h.text("favourite-1").find("<b>Mine</b>"), std::string::npos);
  EXPECT_NE(p.f.h.text("favourite-1").find("1 effects"), std::string::npos);
  EXPECT_FALSE(p.shown("favourite-delete-0"));
  EXPECT_TRUE(p.shown("favourite-delete-1"));
  EXPECT_EQ(p.opacity("favourite-0"), 1.0f);
  // Its one effect, Reverse, cannot run live in a session, so the whole favourite is dimmed.
  EXPECT_EQ(p.opacity("favourite-1"), 0.45f);
  p.click("favourite-delete-1");
  // The delete button lies within the row, and its click must not apply the favourite as well; a
  // second entry in the log would show that.
  EXPECT_EQ(p.ops.log, std::vector<std::string>{"remove_favourite(1)"});
  p.click("favourite-0");
  EXPECT_EQ(p.ops.log, std::vector<std::string>{"apply_favourite(0)"});
  EXPECT_NE(p.f.h.text("left-scroll").find("Save any effect rack as a favourite"), std::string::npos);

  p.f.update([](Editor& e, EditorContext& cx) {
    e.favourites.clear();
    cx.notify();
  });
  p.f.settle();
  // The hint about saving racks appears with favourites in the list and with none.
  EXPECT_NE(p.f.h.text("left-scroll").find("Save any effect rack as a favourite"), std::string::npos);
}

// The window shows the start screen while no document is open; the panel is drawn on its own.
TEST(LeftPanelTest, WithoutADocumentFilesListsNothingOpenThenTheRecentOnesAndAddsFiles) {
  PanelFixture p;
  p.f.update([](Editor& e, EditorContext&) {
    e.recent_files.paths = {"/music/take.wav"};
    e.favourites = {{"Reverse", {{dsp::RackEffectId::Reverse, {}, true}}, std::nullopt}};
  });
  // Draws the panel straight from the editor, without the window around it that would choose the
  // start screen.
  p.f.host([](Editor& e, ui::ViewContext& cx, EditorContext& self) { return e.render_left_panel(cx, self); });
  ASSERT_TRUE(p.shown("left-panel"));
  const std::string files = p.f.h.text("left-scroll");
  EXPECT_EQ(files.find("In this session"), std::string::npos);
  EXPECT_FALSE(p.shown("open-doc-0"));
  const auto open_now = files.find("Open now");
  const auto recent = files.find("Recently used");
  ASSERT_NE(open_now, std::string::npos);
  EXPECT_LT(open_now, recent);
  EXPECT_EQ(p.f.h.text("recent-0"), "take.wav");
  EXPECT_EQ(p.f.h.text("add-files"), "Add files or folders");
  p.click("recent-0");
  EXPECT_EQ(p.ops.log, std::vector<std::string>{"open_path(/music/take.wav)"});

  p.show_left(kEffectsTab);
  // The hosted panel is redrawn explicitly after each change of tab, so the checks below do not
  // read the rows of the tab before.
  p.f.h.app().refresh_windows();
  p.f.settle();
  EXPECT_EQ(p.f.h.text("left-scroll").find("Click an effect to put it on the selected track."), std::string::npos);
  EXPECT_EQ(p.opacity("fx-0"), 1.0f) << "nothing is dimmed without a session";
  p.click("fx-0");
  EXPECT_EQ(p.ops.log, std::vector<std::string>{"open_effect(0)"}) << "the row's action reaches the editor";
  p.show_left(kFavouritesTab);
  p.f.h.app().refresh_windows();
  p.f.settle();
  // The same kind of favourite is dimmed in a session; with no document open it keeps full
  // opacity.
  EXPECT_EQ(p.opacity("favourite-0"), 1.0f);
}

// The panel hosted alone opens its sheets over itself, as in the whole window.
TEST(LeftPanelTest, AHostedEffectListOpensTheEffectsSheetOverIt) {
  EditorFixture f;
  f.open(file_tab(48000));
  f.update([](Editor& e, EditorContext&) { e.left_panel_tab = kEffectsTab; });
  f.host([](Editor& e, ui::ViewContext& cx, EditorContext& self) { return e.render_left_panel(cx, self); });
  // Makes sure that the sheet found later comes from the click.
  ASSERT_EQ(f.h.find("sheet-body"), nullptr);
  ui::test::click(f.h, "fx-0");
  f.settle();
  EXPECT_NE(f.h.find("sheet-body"), nullptr);
  // The sheet lies over the panel and does not replace it.
  EXPECT_TRUE(f.h.find("left-panel"));
}

}  // namespace
}  // namespace sound_app::editor
