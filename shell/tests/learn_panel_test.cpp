/*
 * Checks the learning panel at two levels: free functions for layout, reading order and guide
 * length, then a whole panel drawn in a test window. The fixture shares one fake host with the
 * app, so a test may change its guide list, but has to do so before open() builds and renders the
 * panel. After that, clicks and key presses drive the panel, and results are read from the drawn
 * frame by element id or from the panel entity itself. Opening a guide marks it as read, which
 * feeds the progress line of the list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/learn/guides.h"
#include "shell/learn/learn_panel.h"
#include "shell/learn/learned_guides.h"
#include "shell/tests/settings_fixtures.h"
#include "texts/language.h"
#include "ui/test/encoded_images.h"
#include "ui/test/harness.h"
#include "ui/test/input.h"
#include "ui/entity_view.h"
#include "ui/input/dispatch.h"
#include "ui/input/interactivity.h"
#include "ui/keymap/keymap.h"
#include "ui/kit/root.h"

namespace shell::learn {
namespace {

// The summary stays empty so that only the blocks add words, and the title is derived from the id:
// "a" becomes "Title a".
Guide guide(std::string id, std::optional<std::string> group, std::vector<GuideBlock> blocks = {}) {
  return Guide{.id = id, .title = "Title " + id, .summary = "", .keywords = "", .group = std::move(group),
               .picture = {}, .blocks = std::move(blocks), .show_me = std::nullopt};
}

std::string words(std::size_t n) {
  std::string text;
  // Separators alternate between a tab and an em space, so three words give word, tab, word, em
  // space, word, tab. A counter that knew only ASCII white space would join pairs of words, and
  // one that counted separators blindly could add a word for the trailing one.
  for (std::size_t i = 0; i < n; ++i) text += i % 2 ? "word\u2003" : "word\t";
  return text;
}

TEST(LearnPanelLayout, CardsAndTilesByWidth) {
  struct Row {
    float width;
    bool wide;
    CardLayout cards;
  };
  // The rows sit around the switches: a wide panel has one column at 600 and two at 640, and the
  // second value is true at 640 but false at 900. The last row has the same 900 width with wide
  // off and gets the result of width 0, so the flag outweighs the width. The largest float must
  // pass through the arithmetic like any other large width.
  for (const Row& row : std::vector<Row>{{900, true, {2, false}},
                                         {600, true, {1, false}},
                                         {640, true, {2, true}},
                                         {std::numeric_limits<float>::max(), true, {2, false}},
                                         {0, true, {1, true}},
                                         {900, false, {1, true}}}) {
    EXPECT_EQ(card_layout(row.width, row.wide), row.cards) << row.width << " wide " << row.wide;
  }
  // The number of tiles sets the columns only within limits: at 900 px three tiles get three
  // columns, but a single tile still gets two, and nine tiles on an unbounded width get four. A
  // narrow width or wide being off brings it down to one.
  EXPECT_EQ(tile_columns(900, true, 4), 4);
  EXPECT_EQ(tile_columns(400, true, 4), 1);
  EXPECT_EQ(tile_columns(900, true, 1), 2);
  EXPECT_EQ(tile_columns(900, true, 3), 3);
  EXPECT_EQ(tile_columns(std::numeric_limits<float>::max(), true, 9), 4);
  EXPECT_EQ(tile_columns(900, false, 4), 1);
}

TEST(LearnPanelLayout, ReadingOrderPutsTheUngroupedFirstThenGroupsByFirstAppearance) {
  // Group B comes before A because guide a, its first member, appears before c; names are not
  // sorted. d is pulled forward to join a, while b and e keep their own order at the front, which
  // gives b, e, a, d, c.
  std::vector<Guide> ordered =
      reading_order({guide("a", "B"), guide("b", std::nullopt), guide("c", "A"), guide("d", "B"), guide("e", std::nullopt)});
  std::vector<std::string> ids;
  for (const Guide& g : ordered) ids.push_back(g.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"b", "e", "a", "d", "c"}));
}

TEST(LearnPanelLayout, MetaCountsWordsAtAnyWhiteSpaceAndTheStepItems) {
  struct Row {
    std::size_t summary_words;
    std::size_t paragraph_words;
    GuideMeta meta;
  };
  // Summary and paragraph are added before dividing, at 160 words a step and rounded up: 60 + 100
  // gives 1, 61 + 100 gives 2, and 320 is still 2. No words at all gives 1, never 0.
  for (const Row& row : std::vector<Row>{{0, 0, {1, 0}}, {60, 100, {1, 0}}, {61, 100, {2, 0}}, {0, 320, {2, 0}}}) {
    Guide g = guide("g", std::nullopt, {Paragraph{words(row.paragraph_words)}});
    g.summary = words(row.summary_words);
    EXPECT_EQ(guide_meta(g), row.meta) << row.summary_words << " + " << row.paragraph_words;
  }
  // Items are summed over both step lists, 2 + 1 = 3, and the note between them adds none.
  const Guide listed = guide("s", std::nullopt, {Steps{{"one", "two [Label]"}}, Note{"x"}, Steps{{"three"}}});
  EXPECT_EQ(guide_meta(listed), (GuideMeta{1, 3}));
}

class LearnPanelView : public ::testing::Test {
 protected:
  void SetUp() override {
    l10n::ui_language.store(0);
    host->content.guide_list = built_in_guides();
    h.app().set_global(AppHostGlobal{host});
  }
  void TearDown() override { l10n::ui_language.store(language_); }

  // Width is written into the entity before the first render, so the first frame is already laid
  // out for it; size is the window's and is independent of it. The render callback holds its own
  // copy of the handle, so a test may call open() again and replace panel without changing what
  // the earlier callback refers to.
  ui::Entity<LearnPanel> open(bool wide, float width, ui::Size size = {900, 700}) {
    panel = make_learn_panel(wide, "Orvandel", nullptr, h.app());
    panel.update(h.app(), [&](LearnPanel& p, ui::Context<LearnPanel>&) { p.width = width; });
    ui::add_key_bindings(h.app(), ui::kit::root_key_bindings());
    h.render([made = panel](ui::ViewContext&) { return ui::kit::root().child(ui::entity_view(made)).into_any_element(); },
             size);
    return panel;
  }
  const LearnPanel& read() { return panel.read(h.app()); }
  // The id of the focused element; empty when none is.
  std::string focused_id() {
    // The path holds indices into the nodes of the current frame, and the last one is the focused
    // node itself. An element focused without an id therefore also reads as empty.
    const std::vector<int> path = ui::focus_path(h.window());
    if (path.empty()) return {};
    const ui::FrameNode& node = h.window().frame()->nodes()[static_cast<std::size_t>(path.back())];
    return node.id;
  }
  // Types into the search field: each character a key press, after the text there is deleted.
  void type_query(std::string_view query) {
    ui::test::click(h, "learn-search");
    // The length is taken once, before the first deletion. It counts bytes, which equals the
    // number of key presses only because the queries typed here are ASCII; the same holds for the
    // loop over characters below.
    for (std::size_t i = read().search.read(h.app()).text().size(); i > 0; --i) ui::test::press(h, "backspace");
    for (char c : query) ui::test::press(h, c == ' ' ? std::string("space") : std::string(1, c));
  }

  // Members are destroyed in reverse order, so the panel handle is let go while the app inside the
  // harness still exists.
  ui::test::Harness h;
  std::shared_ptr<testing::FakeHost> host = std::make_shared<testing::FakeHost>();
  ui::Entity<LearnPanel> panel;

 private:
  // Read while the fixture is being constructed, so before SetUp stores 0. TearDown can then put
  // back the language that was set before the test.
  std::uint8_t language_ = l10n::ui_language.load();
};

TEST_F(LearnPanelView, StartHereCountsTheUngroupedGuidesRead) {
  open(true, 900);
  EXPECT_EQ(h.text("learn-progress"), "0 of 4 read");
  // Four tiles in one row at 900 px.
  EXPECT_EQ(h.bounds("open").origin.y, h.bounds("export").origin.y);
  ui::test::click(h, "open");
  EXPECT_EQ(h.text("learn-counter"), "Guide 1 of 13");
  ui::test::click(h, "learn-back");
  ui::test::click(h, "edit");
  ui::test::click(h, "learn-back");
  EXPECT_EQ(h.text("learn-progress"), "2 of 4 read");
  // This guide belongs to a group: it is recorded as read, but the line counts only the four
  // ungrouped guides and stays at 2.
  ui::test::click(h, "fix");
  ui::test::click(h, "learn-back");
  EXPECT_EQ(h.text("learn-progress"), "2 of 4 read");
  EXPECT_TRUE(learned_guides(h.app()).contains("fix"));
}

TEST_F(LearnPanelView, NarrowWidePanelShowsCompactCardsInsteadOfTiles) {
  open(true, 400);
  // At 400 px there is a single column, so the cards stand one above the other instead of side by
  // side.
  const float open_top = h.bounds("open").origin.y;
  EXPECT_LT(open_top, h.bounds("play").origin.y);
  // The small picture keeps the shape of the 640 by 400 originals: 72 * 400 / 640 = 45.
  EXPECT_EQ(h.bounds("open.picture").size, (ui::Size{72, 45}));
}

TEST_F(LearnPanelView, SearchShowsHitsOrTheEmptyStateAndSpacesShowTheSections) {
  open(false, std::numeric_limits<float>::max(), {380, 700});
  EXPECT_FALSE(h.text("learn-search.hint").empty());
  // Spaces are text to the field, so its hint disappears, but they make no query, so the sections
  // stay instead of the empty state.
  type_query("   ");
  EXPECT_NE(h.find("learn-progress"), nullptr);
  EXPECT_EQ(h.find("learn-search.hint"), nullptr);
  type_query("zzzzqqq");
  EXPECT_NE(h.find("learn-empty"), nullptr);
  EXPECT_EQ(h.find("open"), nullptr);
  type_query("noise");
  EXPECT_EQ(h.find("learn-empty"), nullptr);
  EXPECT_NE(h.find("noise"), nullptr);
  EXPECT_EQ(h.find("learn-progress"), nullptr);
  // Only deletes the previous query, which must bring the sections back.
  type_query("");
  EXPECT_NE(h.find("learn-progress"), nullptr);
}

// The query is trimmed of Unicode white space, as the start screen's search is.
TEST_F(LearnPanelView, UnicodeWhiteSpaceAroundTheQueryIsTrimmed) {
  open(false, std::numeric_limits<float>::max(), {380, 700});
  ui::test::click(h, "learn-search");
  // Sends a whole UTF-8 character as one key press. type_query would cut these characters into
  // single bytes.
  const auto type = [&](std::string_view text) {
    ui::KeyDownEvent event;
    event.keystroke.key = std::string(text);
    event.text = std::string(text);
    ui::test::press(h, event);
  };
  for (std::string_view space : {"\u00a0", "\u3000", "\u2003"}) type(space);
  EXPECT_NE(h.find("learn-progress"), nullptr) << "white space alone shows the sections";
  EXPECT_EQ(h.find("learn-empty"), nullptr);
  // The three spaces typed above are still in the field, so the word now has white space on both
  // sides and is found only if both ends are trimmed.
  for (std::string_view c : {"n", "o", "i", "s", "e", "\u00a0"}) type(c);
  EXPECT_NE(h.find("noise"), nullptr);
  EXPECT_EQ(h.find("learn-progress"), nullptr) << "hits, not sections";
}

TEST_F(LearnPanelView, NoGuidesShowTheEmptyState) {
  // Happens before open(), so the panel never sees the built-in guides. The empty state then
  // appears although nothing was searched for.
  host->content.guide_list.clear();
  open(true, 900);
  EXPECT_NE(h.find("learn-empty"), nullptr);
  EXPECT_EQ(h.text("learn-empty.title"), "No guide matches that word.");
}

TEST_F(LearnPanelView, ReaderCountsAndLinksItsNeighboursInReadingOrder) {
  open(true, 900);
  const std::vector<Guide> ordered = reading_order(built_in_guides());
  // The four ungrouped guides take indices 0 to 3, so index 4 is the first guide of the first
  // group, and the counter shows the index plus one.
  ui::test::click(h, ordered[4].id);
  EXPECT_EQ(h.text("learn-counter"), "Guide 5 of 13");
  EXPECT_NE(h.text("learn-previous").find(ordered[3].title), std::string::npos);
  EXPECT_NE(h.text("learn-next").find(ordered[5].title), std::string::npos);
  ui::test::click(h, "learn-previous");
  EXPECT_EQ(h.text("learn-counter"), "Guide 4 of 13");
  // Next from the last ungrouped guide opens the first of the first group and marks it read.
  ui::test::click(h, "learn-next");
  EXPECT_EQ(read().selected, ordered[4].id);
  EXPECT_TRUE(learned_guides(h.app()).contains(ordered[4].id));

  ui::test::click(h, "learn-back");
  // The first guide in reading order has no neighbour before it, so that link is left out
  // altogether rather than drawn disabled.
  ui::test::click(h, ordered[0].id);
  EXPECT_EQ(h.find("learn-previous"), nullptr);
  EXPECT_NE(h.find("learn-next"), nullptr);
}

TEST_F(LearnPanelView, ReaderLayoutByWidth) {
  struct Row {
    float width;
    bool neighbours_in_a_row;
    bool side_column;
  };
  // Each pair of rows straddles a limit: 419 and 420 for the neighbours in one row, 759 and 760
  // for the side column. The window stays 1000 px wide, so only the panel's own width decides. The
  // guide opened has a neighbour on both sides, which the position comparison needs.
  for (const Row& row : std::vector<Row>{{419, false, false}, {420, true, false}, {759, true, false}, {760, true, true}}) {
    open(true, row.width, {1000, 2400});
    ui::test::click(h, "play");
    const bool in_a_row = h.bounds("learn-previous").origin.y == h.bounds("learn-next").origin.y;
    EXPECT_EQ(in_a_row, row.neighbours_in_a_row) << row.width;
    EXPECT_EQ(h.find("learn-side") != nullptr, row.side_column) << row.width;
    if (row.side_column) {
      EXPECT_EQ(h.bounds("learn-side").size.width, 264);
      // Beside the body, the group navigation starts above the body's lower edge; without the side
      // column it comes further down than the body's top.
      EXPECT_LT(h.bounds("learn-group").origin.y, h.bounds("learn-body").origin.y + h.bounds("learn-body").size.height);
    } else {
      EXPECT_GT(h.bounds("learn-group").origin.y, h.bounds("learn-body").origin.y) << row.width;
    }
  }
}

TEST_F(LearnPanelView, CompactReaderHasNoGroupNavigationAndNumbersEachStepList) {
  // Two step lists in one guide show that numbering starts again: the text runs 1 to 5 for a to e,
  // then 1 and 2 for f and g. The compact reader also leaves out the group navigation.
  host->content.guide_list = {guide("two", std::nullopt, {Steps{{"a", "b", "c", "d", "e"}}, Steps{{"f", "g"}}})};
  open(false, std::numeric_limits<float>::max(), {380, 900});
  ui::test::click(h, "two");
  EXPECT_EQ(h.find("learn-group"), nullptr);
  EXPECT_EQ(h.text("learn-body"), "1a2b3c4d5e1f2g");
}

TEST_F(LearnPanelView, ActivationKeysOpenAFocusedCardAndLeaveTheReader) {
  open(true, 900);
  ui::test::press(h, "tab");
  ASSERT_EQ(focused_id(), "open");
  // With a modifier held, the key is not an activation, so the card must stay closed; ctrl-enter
  // on the back link below follows the same rule.
  ui::test::press(h, "shift-space");
  EXPECT_FALSE(read().selected);
  ui::test::press(h, "space");
  EXPECT_EQ(read().selected, "open");

  // The limit of eight presses makes a missing back link fail the assertion below instead of
  // looping forever.
  for (int i = 0; i < 8 && focused_id() != "learn-back"; ++i) ui::test::press(h, "tab");
  ASSERT_EQ(focused_id(), "learn-back");
  ui::test::press(h, "ctrl-enter");
  EXPECT_EQ(read().selected, "open");
  ui::test::press(h, "enter");
  EXPECT_FALSE(read().selected);
}

TEST_F(LearnPanelView, TabReachesEveryLinkOfTheReaderOnce) {
  open(true, 900);
  ui::test::click(h, "play");
  std::vector<std::string> seen;
  // There are eight stops, so the ninth press has to land on the first one again, which shows that
  // the round closes without a repeat in between.
  for (int i = 0; i < 9; ++i) {
    ui::test::press(h, "tab");
    seen.push_back(focused_id());
  }
  // The click left the focus on the guide's own row; from there Tab goes round every stop once.
  EXPECT_EQ(seen, (std::vector<std::string>{"aside-edit", "aside-export", "learn-back", "learn-previous", "learn-next",
                                            "learn-show-me", "aside-open", "aside-play", "aside-edit"}));
}

TEST_F(LearnPanelView, CompactListAndReaderShareTheScrollOffset) {
  // The window is only 400 px high, so that both the list and the article are long enough to
  // scroll.
  open(false, std::numeric_limits<float>::max(), {380, 400});
  ui::test::scroll(h, ui::test::centre(h, "learn-list"), ui::ScrollDelta{ui::ScrollDelta::Unit::Lines, {0, -10}});
  const float scrolled = read().scroll.read(h.app());
  ASSERT_GT(scrolled, 0);
  ui::test::click(h, "play");
  // Opening a guide starts at its top, whatever the list's offset was.
  EXPECT_EQ(read().scroll.read(h.app()), 0);
  ui::test::scroll(h, ui::test::centre(h, "learn-article"), ui::ScrollDelta{ui::ScrollDelta::Unit::Lines, {0, -3}});
  const float in_reader = read().scroll.read(h.app());
  ASSERT_GT(in_reader, 0);
  ui::test::click(h, "learn-back");
  // One offset serves both views: going back neither resets it nor restores the value the list had
  // before the guide was opened.
  EXPECT_EQ(read().scroll.read(h.app()), in_reader);
}

// The map of pictures tells three cases apart by guide id: a decoded image, an empty optional for
// bytes that failed to decode, and no entry for a guide without a picture. The empty optional is
// what remembers the failure.
TEST_F(LearnPanelView, PicturesDecodeOnceAndAFailureIsRemembered) {
  const std::vector<std::uint8_t> png = ui::test::encoded_image("png", 64, 40, {200, 10, 10, 255});
  const std::vector<std::uint8_t> broken{0x89, 'P', 'N', 'G', 0, 1, 2};
  Guide pictured = guide("pictured", std::nullopt);
  pictured.picture = png;
  Guide damaged = guide("damaged", std::nullopt);
  damaged.picture = broken;
  host->content.guide_list = {pictured, damaged, guide("plain", std::nullopt)};
  open(true, 900);
  ASSERT_TRUE(read().pictures.contains("pictured"));
  EXPECT_TRUE(read().pictures.at("pictured").has_value());
  ASSERT_TRUE(read().pictures.contains("damaged"));
  EXPECT_FALSE(read().pictures.at("damaged").has_value());
  EXPECT_FALSE(read().pictures.contains("plain"));
  // The red picture is drawn in its tile.
  const ui::Bounds tile = h.bounds("pictured");
  // Samples the middle of the tile's width, 20 px below its top, where the picture lies. The
  // limits leave room for scaling and blending around the source colour of 200, 10, 10.
  const ui::test::Pixel shown = h.pixel(static_cast<int>(tile.origin.x + tile.size.width / 2), static_cast<int>(tile.origin.y + 20));
  EXPECT_GT(shown.r, 150);
  EXPECT_LT(shown.g, 60);
}

}  // namespace
}  // namespace shell::learn
