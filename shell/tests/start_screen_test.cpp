/*
 * Drives the start screen in a harness window with clicks, keys, drops and menus, then reads the
 * outcome from the drawn frame by element id, from the screen's own state and from what the test
 * content noted. Tests mostly fill the content's lists and then call `open`; a list changed later
 * needs `refresh_windows` and `run_until_idle` before the frame shows it. The recent-document
 * tests add a scripted file check that runs on worker threads, so what it shares with the test is
 * guarded by a mutex.
 */
#include "shell/home/start_screen.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "shell/current_editor.h"
#include "shell/home/learning_assets.h"
#include "shell/learn/guide_tour.h"
#include "shell/learn/guides.h"
#include "widgets/appearance.h"
#include "shell/tests/start_screen_fixtures.h"
#include "texts/lookup.h"
#include "ui/frame.h"
#include "ui/input/dispatch.h"
#include "ui/input/drop.h"
#include "ui/keymap/keystroke_glyphs.h"
#include "ui/test/encoded_images.h"
#include "ui/thumbnail.h"
#include "ui/kit/tooltip.h"
#include "widgets/focus_ring.h"
#include "widgets/toast.h"

namespace shell::home::view {
namespace {

using shell::testing::StartScreenFixture;

class StartScreenTest : public ::testing::Test, public StartScreenFixture {
 protected:
  // The fixture base is complete by now, so this replaces the default preferences its constructor
  // installed.
  StartScreenTest() { welcome_done(); }

  // The card ids of a grid's first row, left to right.
  std::vector<std::string> first_row(std::string_view prefix, std::size_t count) {
    std::vector<std::string> row;
    const float top = h.bounds(std::string(prefix) + "0").origin.y;
    for (std::size_t i = 0; i < count; ++i) {
      const std::string id = std::string(prefix) + std::to_string(i);
      if (h.find(id) && h.bounds(id).origin.y == top) row.push_back(id);
    }
    return row;
  }
  int columns_of(const std::vector<std::string>& ids) {
    // The first id sets the row, so the list must not be empty. Cards of one row share the same
    // top, which is why an exact comparison is enough; the result can never exceed the number of
    // ids passed in.
    const float top = h.bounds(ids.front()).origin.y;
    return static_cast<int>(std::ranges::count_if(ids, [&](const std::string& id) { return h.bounds(id).origin.y == top; }));
  }
  void type(std::string_view text) {
    // Focuses the start screen's own search field, so this helper cannot type into another field,
    // such as the one on the Learn page.
    ui::focus(h.window(), screen().search_input.read(h.app()).focus());
    for (char c : text) {
      const std::string key(1, c);
      // A space goes out under the key name "space" while its text stays " "; other characters
      // serve as both key and text, capitals included.
      ui::test::press(h, ui::KeyDownEvent{{{}, c == ' ' ? "space" : key}, key, false});
    }
  }
  // Gives the keyboard focus to the element `id` tracks.
  void focus_element(std::string_view id) {
    const ui::FrameNode* node = h.find(id);
    // A failed assertion leaves this helper only; the calling test goes on.
    ASSERT_TRUE(node && node->element->interactivity && node->element->interactivity->focus);
    ui::focus(h.window(), *node->element->interactivity->focus);
    h.run_until_idle();
  }
  std::vector<std::string> task_ids() {
    std::vector<std::string> ids;
    for (const HomeEntry& task : content.tasks) ids.push_back("task-" + task.id);
    return ids;
  }
};

TEST_F(StartScreenTest, WithoutContentItDrawsNothingAndShowsNoSheet) {
  // Takes away the host the fixture installed. The default preferences on the next line undo the
  // welcomed mark, so it is the missing content that keeps the sheet away.
  h.app().set_global(AppHostGlobal{nullptr});
  h.app().set_global(prefs::PreferencesGlobal{prefs::share(prefs::Preferences{})});
  open();
  EXPECT_EQ(h.find("start-screen"), nullptr);
  EXPECT_EQ(h.find("welcome"), nullptr);
}

// The column counts say how many cards a row can hold, which may be more than the cards there are.
struct GridCase {
  float width;
  int task_columns;
  int preset_columns;
};

TEST_F(StartScreenTest, GridsTakeTheirColumnsFromThePaintedWidth) {
  content.tasks = shell::testing::nine_tasks(content);
  content.presets = shell::testing::three_presets(content);
  // A custom step adds the card "preset-custom" after the three presets, which makes four cards to
  // count.
  content.custom = std::make_shared<EditorStep>([](sound_app::editor::Editor&, sound_app::editor::EditorContext&) {});
  // Width 1000 leaves a column of 672, so 3 tasks and 4 presets fit; 1440 would leave 1112 but
  // stops at 1000, so 4 and 5 fit; 900 leaves 572, which is still above the 520 threshold for 3
  // tasks.
  for (const GridCase& c : {GridCase{1000, 3, 4}, GridCase{1440, 4, 5}, GridCase{900, 3, 4}}) {
    SCOPED_TRACE(c.width);
    open({c.width, 700});
    EXPECT_FLOAT_EQ(*screen().measured_width, c.width);
    EXPECT_EQ(columns_of(task_ids()), c.task_columns);
    // Just four cards exist, so a row with room for five still counts four.
    EXPECT_EQ(columns_of({"preset-voice", "preset-music", "preset-session", "preset-custom"}),
              std::min(c.preset_columns, 4));
    EXPECT_TRUE(h.render_idle());
  }
}

TEST_F(StartScreenTest, TheLayoutKeepsItsMeasures) {
  open();
  EXPECT_FLOAT_EQ(h.bounds("start-sidebar").size.width, 248);
  EXPECT_FLOAT_EQ(h.bounds("start-sidebar").size.height, 900);
  EXPECT_FLOAT_EQ(h.bounds("start-search-field.frame").size.width, 340);
  // The text of an element joins all texts inside it with nothing between them. Home is the one
  // page listed because the content has no templates, samples or guides.
  EXPECT_EQ(h.text("start-sidebar"), "OrvandelVersion 1.2.1HomeSettings");
  EXPECT_EQ(h.style("start-sidebar")->box.border_width.right, 1);
  EXPECT_EQ(h.style("start-sidebar")->box.border_color, h.palette().border);
}

TEST_F(StartScreenTest, EightTasksShowWithoutSeeAllAndNineFoldToEight) {
  content.tasks = shell::testing::nine_tasks(content);
  // Drops "tone", the last of the nine, so that "batch" is the eighth and last task.
  content.tasks.pop_back();
  open();
  EXPECT_NE(h.find("task-batch"), nullptr);
  EXPECT_EQ(h.find("see-all"), nullptr);

  content.tasks = shell::testing::nine_tasks(content);
  // The content is plain test data that tells nobody about a change, so the window has to be asked
  // for a new frame.
  h.app().refresh_windows();
  h.run_until_idle();
  // The ninth task is folded away, and the button that reveals it appears.
  EXPECT_EQ(h.find("task-tone"), nullptr);
  EXPECT_EQ(h.text("see-all"), "See all");
  ui::test::click(h, "see-all");
  EXPECT_NE(h.find("task-tone"), nullptr);
  EXPECT_EQ(h.text("see-all"), "Show fewer");
}

TEST_F(StartScreenTest, TheNewRowHoldsThePresetsThenCustomOrIsLeftOut) {
  open();
  EXPECT_EQ(h.find("start-new"), nullptr);

  // The presets stay empty, so the custom step alone must bring the row back, with a single card.
  content.custom = std::make_shared<EditorStep>([](sound_app::editor::Editor&, sound_app::editor::EditorContext&) {});
  h.app().refresh_windows();
  h.run_until_idle();
  EXPECT_EQ(h.text("preset-custom"), "CustomAny size");
  EXPECT_EQ(h.find("preset-voice"), nullptr);
}

TEST_F(StartScreenTest, AClickOrTheActivationKeyRunsATasksActionOnce) {
  content.tasks = shell::testing::nine_tasks(content);
  open();
  ui::test::click(h, "task-noise");
  // The content finds the id by the address of the step it is handed, so this also proves that the
  // card passes on the entry's own step and not another one.
  EXPECT_EQ(content.ran, std::vector<std::string>{"noise"});
  // The press left the focus where it was, so no ring shows.
  EXPECT_FALSE(ui::focus_visible(h.window()) && h.style("task-noise")->box.shadows == ui::focus_ring(h.palette()));

  content.ran.clear();
  focus_element("task-noise");
  // `press` tells whether the key was handled: with Shift held the card lets Enter pass and runs
  // nothing.
  EXPECT_FALSE(ui::test::press(h, "shift-enter"));
  EXPECT_TRUE(content.ran.empty());
  ui::test::press(h, "enter");
  ui::test::press(h, "space");
  // One run for Enter and one for Space; a key that fired on both press and release would give
  // more.
  EXPECT_EQ(content.ran.size(), 2U);
}

TEST_F(StartScreenTest, RingsShowOnlyForTheKeyboardAndAPressKeepsTheFocus) {
  content.tasks = shell::testing::nine_tasks(content);
  open();
  EXPECT_EQ(h.style("task-noise")->box.shadows, resting_card_shadows(false));
  // The first Tab lands on the Home entry of the sidebar, and because the focus came from the
  // keyboard the ring shows.
  ui::test::press(h, "tab");
  EXPECT_EQ(h.style("nav-Home")->box.shadows, ui::focus_ring(h.palette()));
  const auto focused = ui::focus_path(h.window());
  ui::test::click(h, "task-noise");
  EXPECT_EQ(ui::focus_path(h.window()), focused);
  // The pointer still rests on the card after the click, so it has the hover shadows and no ring,
  // while the focus stays on the sidebar entry.
  EXPECT_EQ(h.style("task-noise")->box.shadows, hover_card_shadows(false));
}

TEST(StartScreenShadows, RaisedCardsAndTheirHoverFollowTheAppearance) {
  // `true` stands for the dark appearance: the light harness window above draws its cards with the
  // `false` values.
  EXPECT_EQ(resting_card_shadows(true), (std::vector<ui::BoxShadow>{{{0, 0, 1, 0.06F}, {0, 0}, 0, 1}}));
  EXPECT_EQ(resting_card_shadows(false).size(), 2U);
  EXPECT_EQ(hover_card_shadows(true)[0], (ui::BoxShadow{{0, 0, 0, 0.5F}, {0, 6}, 20, 0}));
  EXPECT_EQ(hover_card_shadows(false)[0], (ui::BoxShadow{{0, 0, 0, 0.1F}, {0, 4}, 16, 0}));
}

TEST_F(StartScreenTest, TheTaskTooltipAddsTheGuideHint) {
  content.tasks = shell::testing::nine_tasks(content);
  open();
  ui::test::mouse_move(h, ui::test::centre(h, "task-clean-podcast"));
  // The tooltip waits until the pointer has rested this long; the harness clock is moved forward
  // instead of sleeping.
  h.advance(ui::kit::kTooltipDelay);
  // The first sentence is the task's own subtitle. The hint follows it even though `guide_list` is
  // empty here.
  EXPECT_EQ(h.text("task-clean-podcast.tooltip-detail"),
            "Hum, clicks and noise out, a clear voice at podcast loudness. Opens a short guide.");
}

TEST_F(StartScreenTest, NavigationShowsOnlyPagesWithContentAndCountsSamples) {
  open();
  EXPECT_NE(h.find("nav-Home"), nullptr);
  EXPECT_EQ(h.find("nav-Templates"), nullptr);
  EXPECT_EQ(h.find("nav-Samples"), nullptr);
  EXPECT_EQ(h.find("nav-Learn"), nullptr);

  for (int i = 0; i < 7; ++i) content.sample_list.push_back(shell::testing::sample("s" + std::to_string(i), "Sample"));
  // One template is enough to bring up its page entry, and the seven samples above give the count.
  content.template_list.push_back(content.entry("template-podcast", "Podcast episode"));
  h.app().refresh_windows();
  h.run_until_idle();
  EXPECT_EQ(h.text("nav-Samples.count"), "7");
  EXPECT_NE(h.find("nav-Templates"), nullptr);
  EXPECT_EQ(h.style("nav-Home")->text.weight, 600);
  EXPECT_EQ(h.style("nav-Templates")->text.weight, 500);

  // The sidebar ids are built from the translated titles, so German turns "nav-Home" into
  // "nav-Start". Tests that click an entry by its English id depend on the language staying
  // English.
  h.set_language(l10n::Language::de);
  EXPECT_EQ(h.find("nav-Home"), nullptr);
  EXPECT_NE(h.find("nav-Start"), nullptr);
}

TEST_F(StartScreenTest, ChoosingAPageClearsTheSearchAndScrollsOnlyWhenThePageChanges) {
  content.template_list.push_back(content.entry("template-podcast", "Podcast episode"));
  open();
  type("cut");
  // 40 is simply a value other than 0, so that a reset would show. It is written straight into the
  // screen's state.
  h.app().update([&](ui::App& app) { entity.update(app, [](StartScreen& s, ui::Context<StartScreen>&) { s.scroll = 40; }); });
  // Home is already the page, so the click empties the search but must leave the scroll position
  // alone.
  ui::test::click(h, "nav-Home");
  EXPECT_EQ(screen().search_input.read(h.app()).text(), "");
  EXPECT_EQ(screen().scroll, 40);
  ui::test::click(h, "nav-Templates");
  EXPECT_EQ(screen().page, StartPage::Templates);
  EXPECT_EQ(screen().scroll, 0);
  EXPECT_EQ(h.text("page-header"), "Start from a templateReady-made starting points. Each one opens as a new file.");
  EXPECT_EQ(h.find("start-search"), nullptr);
}

TEST_F(StartScreenTest, TheTemplatesPageWithoutTemplatesShowsItsEmptyState) {
  open();
  h.app().update([&](ui::App& app) {
    entity.update(app, [](StartScreen& s, ui::Context<StartScreen>& self) {
      // Without templates the sidebar has no entry to click, so the page is set directly; `notify`
      // is then needed because writing the field does not ask for a redraw.
      s.page = StartPage::Templates;
      self.notify();
    });
  });
  h.run_until_idle();
  EXPECT_NE(h.find("templates-empty"), nullptr);
}

TEST_F(StartScreenTest, SampleCardsInstallTheirSampleWithAPictureBoxOfAspect16) {
  content.sample_list = {shell::testing::sample("interview", "Interview", "Two voices."),
                         shell::testing::sample("song", "Song", "A song.")};
  // Points the installed samples at the temporary folder, so the test writes nothing into the
  // user's own data.
  h.app().set_global(home::SamplesFolderGlobal{folder.path() / "data"});
  open();
  ui::test::click(h, "nav-Samples");
  EXPECT_EQ(h.text("page-header"), "Try a sampleSmall files to try things on. They open as copies, so you cannot break them.");
  const ui::FrameNode* card = h.find("sample-song");
  ASSERT_NE(card, nullptr);
  // `children` holds indexes into the frame's node list, not pointers; the card's first child is
  // its picture box.
  const ui::Bounds picture = h.window().frame()->nodes()[card->children.front()].bounds;
  EXPECT_NEAR(picture.size.width / picture.size.height, 1.6F, 0.01F);
  ui::test::click(h, "sample-song");
  ASSERT_EQ(content.opened.size(), 1u);
  EXPECT_EQ(content.opened[0], std::vector<std::filesystem::path>{folder.path() / "data/samples/Song.mp3"});
  // The sample's file has no bytes, yet a regular file must still be created, since its path has
  // already been handed over for opening.
  EXPECT_TRUE(std::filesystem::is_regular_file(folder.path() / "data/samples/Song.mp3"));
}

// A card whose description wraps to more lines makes the other cards of its row as tall.
TEST_F(StartScreenTest, TheSampleCardsOfARowEndLevel) {
  content.sample_list = {
      shell::testing::sample("long", "Long", "Two voices with room noise to clean up, and a good deal more to read."),
      shell::testing::sample("short", "Short", "A song.")};
  open();
  ui::test::click(h, "nav-Samples");
  const ui::FrameNode* long_card = h.find("sample-long");
  const ui::FrameNode* short_card = h.find("sample-short");
  ASSERT_NE(long_card, nullptr);
  ASSERT_NE(short_card, nullptr);
  // Checked first because equal bottoms say something about the row's height only when both cards
  // start at the same top.
  ASSERT_EQ(long_card->bounds.top(), short_card->bounds.top()) << "both in one row";
  EXPECT_EQ(long_card->bounds.bottom(), short_card->bounds.bottom());
}

// A sample's picture covers its box; with the flag set it fits, centred, inside 14 px of padding.
TEST_F(StartScreenTest, ASamplePictureCoversItsBoxOrWithTheFlagFitsInsideThePadding) {
  home::Sample covered = shell::testing::sample("covered", "Covered");
  covered.picture = home::assets::picture("piano");
  home::Sample flagged = shell::testing::sample("flagged", "Flagged");
  flagged.picture = home::assets::picture("birds");
  // The flag is what should move the picture from covering the box to fitting inside the padding.
  flagged.flag = true;
  content.sample_list = {covered, flagged};
  open();
  ui::test::click(h, "nav-Samples");
  // These nodes belong to the frame drawn after the click, so nothing in the loop may cause
  // another frame.
  const auto& nodes = h.window().frame()->nodes();
  for (const auto& [id, inset] : {std::pair{"sample-covered", 0.0F}, std::pair{"sample-flagged", 14.0F}}) {
    SCOPED_TRACE(id);
    const ui::FrameNode* card = h.find(id);
    ASSERT_NE(card, nullptr);
    const ui::FrameNode& box = nodes[card->children.front()];
    ASSERT_EQ(box.children.size(), 1u);
    const ui::Bounds picture = nodes[box.children.front()].bounds;
    // The box is 1.6 wide to its height, so the padded space is wider still: the height decides.
    EXPECT_NEAR(picture.origin.y - box.bounds.origin.y, inset, 0.5F);
    EXPECT_NEAR(picture.size.height, box.bounds.size.height - 2 * inset, 0.5F);
    EXPECT_NEAR(picture.origin.x - box.bounds.origin.x,
                (box.bounds.size.width - picture.size.width) / 2, 0.5F);  // centred
    // In a box of 160 by 100 the padded space is 132 by 72, so the picture becomes 115.2 by 72 and
    // lies 22.4 from either side, which is more than the 14 required.
    EXPECT_GE(picture.origin.x - box.bounds.origin.x, inset - 0.5F);
    EXPECT_NEAR(picture.size.width / picture.size.height, 1.6F, 0.01F);
  }
}

TEST_F(StartScreenTest, TheLearnPageHostsTheWidePanelWithItsSearchInTheHeader) {
  content.guide_list = learn::built_in_guides();
  open();
  ui::test::click(h, "nav-Learn");
  // Searched for rather than compared whole, because the header also contains the search field and
  // its texts.
  EXPECT_NE(h.text("page-header").find("Learn OrvandelShort guides with steps you can follow in the app."),
            std::string::npos);
  // The default window is 1440 wide, which gives the full column of 1000. The screen keeps that
  // width and must also hand it to the panel, as the next line checks.
  EXPECT_FLOAT_EQ(screen().learn_panel_width, 1000);
  EXPECT_FLOAT_EQ(screen().learn_panel.read(h.app()).width, 1000);
  EXPECT_EQ(h.bounds("learn-search.frame").size.width, 300);
  EXPECT_EQ(h.text("learn-search.hint.text"), "Search the guides");
  // Four "Start here" tiles in one row at 1000 px, and a guide opens in the wide reader.
  EXPECT_EQ(h.bounds("open").origin.y, h.bounds("export").origin.y);
  ui::test::click(h, "edit");
  EXPECT_EQ(h.text("learn-counter"), "Guide 3 of 13");
  EXPECT_NE(h.find("learn-side"), nullptr);

  ui::test::click(h, "learn-back");
  ui::test::click(h, "learn-search");
  // The keys go to the field just clicked. The `type` helper would move the focus to the start
  // screen's search instead.
  for (const char* key : {"n", "o", "i", "s", "e"}) ui::test::press(h, key);
  EXPECT_NE(h.find("noise"), nullptr);
  EXPECT_EQ(h.find("learn-progress"), nullptr) << "hits, not sections";
}

TEST_F(StartScreenTest, AnOpenGuideHasTheLearnPageToItself) {
  content.guide_list = learn::built_in_guides();
  open();
  ui::test::click(h, "nav-Learn");
  ui::test::click(h, "edit");
  // Makes sure that a guide really is open; otherwise the absences below would prove nothing about
  // it.
  ASSERT_NE(h.find("learn-counter"), nullptr);
  EXPECT_EQ(h.find("page-header"), nullptr);
  EXPECT_EQ(h.find("learn-search"), nullptr);
  EXPECT_EQ(h.find("start-head"), nullptr);
  EXPECT_EQ(h.bounds("learn-panel").origin.y, h.bounds("start-main").origin.y + 36) << "no margin above the guide";

  ui::test::click(h, "learn-back");
  EXPECT_NE(h.find("page-header"), nullptr);
  EXPECT_EQ(h.bounds("learn-panel").origin.y, h.bounds("page-header").bottom() + 8 + 24) << "the header's margin and 24";
}

TEST_F(StartScreenTest, ToolsKeepTheirTextsOnOneLine) {
  // The title is too long for one card, so it has to be cut inside its box rather than wrap or
  // spill over.
  content.tools = {content.entry("trim", "Trim silence at both ends of every file in a folder", "Quick")};
  open();
  EXPECT_EQ(h.style("tool-trim")->box.border_width.top, 1);
  EXPECT_TRUE(h.texts_past_their_box().empty());
  // One line each: a title row and a subtitle row in the card's padding.
  EXPECT_LT(h.bounds("tool-trim").size.height, 60);
  ui::test::click(h, "tool-trim");
  EXPECT_EQ(content.ran, std::vector<std::string>{"trim"});
}

TEST_F(StartScreenTest, IconTilesRoundBySize) {
  // The two sizes sit on either side of the limit: 40 gets a corner radius of 12, 39.9 gets 8. The
  // tile is drawn alone, inside an element whose id makes it findable.
  for (const float size : {40.0F, 39.9F}) {
    h.render([size](ui::ViewContext& cx) {
      return ui::div().id("tile").child(icon_tile({0.4F, 0.66F, 0.39F, 1}, "icons/mic.svg", ui::theme_colors(cx), size, 20))
          .into_any_element();
    });
    const ui::FrameNode* tile = h.find("tile");
    ASSERT_TRUE(tile && !tile->children.empty());
    EXPECT_EQ(h.window().frame()->nodes()[tile->children.front()].style().radius.top_left, size >= 40 ? 12 : 8);
  }
}

TEST_F(StartScreenTest, SearchGroupsTasksTemplatesAndFilesAndFoldsAccents) {
  content.tasks = shell::testing::nine_tasks(content);
  content.presets = shell::testing::three_presets(content);
  content.template_list.push_back(content.entry("resume", "Résumé reading", "", "voice"));
  content.recent = {"/home/ann/Music/voice memo.wav"};
  // The recent path need not exist on this machine. Answering that it is known, without a time,
  // keeps the document from being hidden as missing, and it has to be set before `open`.
  file_status = [](const std::filesystem::path&) -> FileStatus { return Known{}; };
  open();

  type("voice");
  // Tasks first, then the presets and templates, then the file, each group ranked.
  EXPECT_EQ(h.text("hit-0"), "Record a voiceoverStraight from the microphone, trimmed and ready to send.");
  // A task whose subtitle holds the word comes after one whose title does.
  EXPECT_EQ(h.text("hit-1"), "Clean up a podcastHum, clicks and noise out, a clear voice at podcast loudness.");
  EXPECT_EQ(h.text("hit-2"), "Voice recordingMono, 48 kHz");
  // The title does not contain the word; the template is found through its keyword "voice".
  EXPECT_EQ(h.text("hit-3"), "Résumé reading");
  EXPECT_EQ(h.text("hit-4"), "voice memo.wav/home/ann/Music");
  // Checks the order of the group headings and that nothing else is drawn between the hits.
  EXPECT_EQ(h.text("search-results"), "Start with a task" + h.text("hit-0") + h.text("hit-1") + "Templates" +
                                          h.text("hit-2") + h.text("hit-3") + "Your files" + h.text("hit-4"));

  // Empties the field; otherwise the next word would be appended to "voice".
  ui::test::press(h, "escape");
  type("RESUME");
  // Capitals without accents must still find the accented title, and as the following line shows,
  // nothing else.
  EXPECT_EQ(h.text("hit-0"), "Résumé reading");
  EXPECT_EQ(h.find("hit-1"), nullptr);

  ui::test::press(h, "escape");
  type("voice memo");
  // Hits are numbered across the groups and files come last, so a file at "hit-0" means that no
  // task or template matched.
  ui::test::click(h, "hit-0");
  EXPECT_EQ(content.opened, (std::vector<std::vector<std::filesystem::path>>{{"/home/ann/Music/voice memo.wav"}}));

  ui::test::press(h, "escape");
  type("zzz");
  EXPECT_EQ(h.text("search-none"), "Nothing foundTry another word, or look through the templates.");
}

TEST_F(StartScreenTest, SpacesAloneAreNoSearch) {
  content.tasks = shell::testing::nine_tasks(content);
  open();
  type("   ");
  // The field is not empty, yet the ordinary Home content must stay in place of search results.
  EXPECT_NE(h.find("task-noise"), nullptr);
  EXPECT_EQ(h.find("search-none"), nullptr);
}

TEST_F(StartScreenTest, CommandKGoesHomeAndFocusesTheSearchCommandShiftFPasses) {
  content.template_list.push_back(content.entry("template-podcast", "Podcast episode"));
  open();
  ui::test::click(h, "nav-Templates");
  // Starts from another page, so the shortcut has to change the page as well as move the focus.
  EXPECT_TRUE(ui::test::press(h, "cmd-k"));
  EXPECT_EQ(screen().page, StartPage::Home);
  EXPECT_TRUE(ui::is_focused(h.window(), screen().search_input.read(h.app()).focus()));
  // An unhandled key reports false and so remains free for other handlers.
  EXPECT_FALSE(ui::test::press(h, "cmd-shift-f"));
  EXPECT_FALSE(ui::test::press(h, "cmd-j"));
}

TEST_F(StartScreenTest, EscapeEmptiesTheSearchThenEndsTheTourThenPasses) {
  open();
  // Sets up two things Escape can end, the tour here and the search text next, to show which goes
  // first.
  learn::GuideTour::start({{}, "sound-cut", "Cut"}, h.app());
  type("cut");
  EXPECT_TRUE(ui::test::press(h, "escape"));
  EXPECT_EQ(screen().search_input.read(h.app()).text(), "");
  // The first Escape was used up by the search, so the tour must still be running.
  EXPECT_EQ(learn::GuideTour::current_id(h.app()), "sound-cut");
  EXPECT_TRUE(ui::test::press(h, "escape"));
  EXPECT_EQ(learn::GuideTour::current_id(h.app()), std::nullopt);
  // Nothing is left to end, so the key must pass through.
  EXPECT_FALSE(ui::test::press(h, "escape"));
}

TEST_F(StartScreenTest, TabAndShiftTabMoveTheFocus) {
  content.tasks = shell::testing::nine_tasks(content);
  open();
  ui::test::press(h, "tab");
  // Remembers wherever the first Tab landed, so the test does not depend on which element that is.
  const auto first = ui::focus_path(h.window());
  ui::test::press(h, "tab");
  EXPECT_NE(ui::focus_path(h.window()), first);
  ui::test::press(h, "shift-tab");
  EXPECT_EQ(ui::focus_path(h.window()), first);
}

TEST_F(StartScreenTest, DropsOpenTheAcceptedFilesOrSayNoneCanOpen) {
  open();
  const ui::Point inside{700, 400};
  h.app().update([&](ui::App& app) { ui::dispatch_file_drag(h.window(), app, inside, true); });
  h.run_until_idle();
  // While files are dragged over the window, the screen marks itself as a target with a border.
  EXPECT_EQ(h.style("start-screen")->box.border_width.top, 2);
  EXPECT_EQ(h.style("start-screen")->box.border_color, h.palette().primary);

  // The content's rule decides: it opens no FLAC here.
  h.app().update([&](ui::App& app) {
    ui::dispatch_file_drop(h.window(), app, inside,
                           {"file:///music/a.wav", "file:///notes/b.txt", "file:///music/c.flac"});
  });
  h.run_until_idle();
  // The accepted file arrives as a plain path without its scheme, in a single request; the two
  // others are left out silently.
  EXPECT_EQ(content.opened, (std::vector<std::vector<std::filesystem::path>>{{"/music/a.wav"}}));
  // A drop with at least one accepted file raises no message. The state is looked for first
  // because it may not exist before the first toast.
  EXPECT_FALSE(h.app().has_global<ui::ToastState>() && h.app().global<ui::ToastState>().current);
  EXPECT_EQ(h.style("start-screen")->box.border_width.top, 0);

  h.app().update([&](ui::App& app) { ui::dispatch_file_drop(h.window(), app, inside, {"file:///notes/b.txt"}); });
  h.run_until_idle();
  // Still the one request from the first drop: a drop with nothing to open must not pass on an
  // empty list.
  EXPECT_EQ(content.opened.size(), 1U);
  ASSERT_TRUE(h.app().global<ui::ToastState>().current);
  EXPECT_EQ(h.app().global<ui::ToastState>().current->message, "This app cannot open that kind of file.");
  EXPECT_EQ(h.app().global<ui::ToastState>().next_id, 1U);
}

TEST_F(StartScreenTest, TheOpenPanelOpensWhatIsChosenAndACancelNothing) {
  open();
  // The scripted panel takes its answers from this queue, so an answer must be there before the
  // key asks for one.
  panels->open_answers.push_back(std::vector<std::filesystem::path>{"/a.wav", "/b.flac"});
  ui::test::press(h, "cmd-o");
  ASSERT_EQ(panels->open_options.size(), 1U);
  EXPECT_TRUE(panels->open_options[0].files);
  EXPECT_FALSE(panels->open_options[0].folders);
  EXPECT_TRUE(panels->open_options[0].multiple);
  EXPECT_EQ(panels->open_options[0].button_text, "Open");
  // The FLAC file is passed on although the content's own rule accepts WAV alone: the rule filters
  // drops, not what was chosen in the panel.
  EXPECT_EQ(content.opened, (std::vector<std::vector<std::filesystem::path>>{{"/a.wav", "/b.flac"}}));

  // An empty answer stands for a cancelled panel. The button asks again, so a second set of
  // options is noted, but nothing more is opened.
  panels->open_answers.push_back(std::nullopt);
  ui::test::click(h, "open-file");
  EXPECT_EQ(panels->open_options.size(), 2U);
  EXPECT_EQ(content.opened.size(), 1U);
}

// Eight recent documents in /home/ann/Music, changed at 09:05 on the fixture's day.
class RecentTest : public StartScreenTest {
 protected:
  // Both the list and the check are in place before a test calls `open`, which copies the check
  // into the screen only if it is set by then.
  RecentTest() {
    for (int i = 0; i < 8; ++i) content.recent.push_back("/home/ann/Music/take" + std::to_string(i) + ".wav");
    file_status = [this](const std::filesystem::path& path) -> FileStatus {
      // Checks run on worker threads, while the test reads `checks` and changes `missing` on its
      // own thread.
      const std::lock_guard lock(mutex);
      checks.push_back({path, std::this_thread::get_id()});
      if (missing.contains(path)) return Missing{};
      // 3300 seconds are 55 minutes, so the fixed clock at 10:00 gives 09:05 on the same day.
      return Known{ModifiedAt{wall_now - 3300, 0}};
    };
  }
  std::size_t checks_of(const std::filesystem::path& path) {
    const std::lock_guard lock(mutex);
    // Compares the path half of the pairs and ignores the thread.
    return static_cast<std::size_t>(std::ranges::count(checks, path, &std::pair<std::filesystem::path, std::thread::id>::first));
  }
  // Guards `checks` and `missing`; hold it for access once the screen is open.
  std::mutex mutex;
  std::vector<std::pair<std::filesystem::path, std::thread::id>> checks;
  std::set<std::filesystem::path> missing;
};

TEST_F(RecentTest, TwoRowsShowUntilSeeAllAndCardsReadTheirFolderAndDate) {
  // Seven documents are one more than two rows hold: width 1000 gives three columns, so "recent-5"
  // is the last card shown.
  content.recent.pop_back();
  open({1000, 900});
  EXPECT_NE(h.find("recent-5"), nullptr);
  EXPECT_EQ(h.find("recent-6"), nullptr);
  EXPECT_EQ(h.text("recent-0"), "WAVtake0.wavMusic, Today, 09:05");
  // The card is (672 - 32) / 3 = 213.333 wide, and five eighths of that is the picture height.
  EXPECT_NEAR(h.bounds("recent-0").size.width * 0.625F, 133.333F, 0.01F);
  ui::test::click(h, "recent-all");
  EXPECT_NE(h.find("recent-6"), nullptr);
  EXPECT_EQ(h.text("recent-all"), "Show fewer");

  // Six documents fill two rows exactly, so after folding there is nothing left to reveal and the
  // button goes.
  content.recent.pop_back();
  ui::test::click(h, "recent-all");
  EXPECT_EQ(h.find("recent-all"), nullptr);
}

TEST_F(RecentTest, AMissingDocumentIsHiddenWithinTwoSecondsOfTheNextRedraw) {
  open();
  // At the default width there are four columns, so all eight documents fit into two rows.
  EXPECT_NE(h.find("recent-7"), nullptr);
  {
    // The lock is released before the harness runs on, since the checks on the worker threads need
    // the same mutex.
    const std::lock_guard lock(mutex);
    missing.insert(content.recent[0]);
  }
  h.advance(std::chrono::seconds(1));
  h.app().refresh_windows();
  h.run_until_idle();
  // One second is too early for another check, so the earlier answer still counts and the document
  // stays.
  EXPECT_EQ(h.text("recent-0"), "WAVtake0.wavMusic, Today, 09:05");
  h.advance(std::chrono::seconds(1));
  h.app().refresh_windows();
  h.run_until_idle();
  // Card ids count positions, not documents: the second document moves up to "recent-0", and with
  // seven left the last id disappears.
  EXPECT_EQ(h.text("recent-0"), "WAVtake1.wavMusic, Today, 09:05");
  EXPECT_EQ(h.find("recent-7"), nullptr);
}

TEST_F(RecentTest, RendersNeverTouchTheDiskAndEachPathIsCheckedOnceUntilTheRecheck) {
  open();
  for (int i = 0; i < 5; ++i) {
    h.app().refresh_windows();
    h.run_until_idle();
  }
  // `open` and five more redraws led to a single check of this path, as no time passed on the
  // harness clock.
  EXPECT_EQ(checks_of(content.recent[3]), 1U);
  const std::lock_guard lock(mutex);
  // The test's own thread draws the frames, so a check noted under its id would mean that drawing
  // waited for the disk.
  EXPECT_TRUE(std::ranges::none_of(checks, [](const auto& check) { return check.second == std::this_thread::get_id(); }));
}

// The application's override wins over the document's own picture, which is then never read.
TEST_F(RecentTest, AThumbnailOverrideShowsItsImageALockOrTheFileIconAndNothingIsRead) {
  // Separate from the fixture's mutex: this one guards the set of paths the reader was asked for.
  std::mutex read_mutex;
  std::set<std::filesystem::path> read;
  // A real PNG of 64 by 40, because the bytes are decoded; its ratio of 1.6 is checked further
  // down.
  const std::vector<std::uint8_t> png = ui::test::encoded_image("png", 64, 40, {200, 30, 30, 255});
  content.reader = [&](const std::filesystem::path& path) -> std::optional<std::vector<std::uint8_t>> {
    const std::lock_guard lock(read_mutex);
    read.insert(path);
    return png;
  };
  content.overrides.insert_or_assign(content.recent[0], ThumbnailImage{*ui::thumbnail_image_from_bytes(png)});
  content.overrides.insert_or_assign(content.recent[1], ThumbnailLock{});
  content.overrides.insert_or_assign(content.recent[2], ThumbnailFile{});
  open();
  {
    const std::lock_guard lock(read_mutex);
    // The fourth document has no override, so its read proves that the reader is in use and that
    // the absences below mean something.
    EXPECT_TRUE(read.contains(content.recent[3]));
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(read.contains(content.recent[i])) << i;
  }
  // The overridden documents must not even get an entry in the picture cache.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(screen().thumbnails.contains(content.recent[i])) << i;

  const std::vector<const ui::FrameNode*> overrides = h.find_all("override");
  ASSERT_EQ(overrides.size(), 1u);  // only the card given an image
  const ui::FrameNode* image = overrides.front();
  const ui::Bounds box = image->bounds;
  const ui::Bounds picture = h.window().frame()->nodes()[image->children.front()].bounds;
  // The image keeps 10 px from the side of its box and its own ratio, so it is neither stretched
  // nor cropped.
  EXPECT_NEAR(picture.origin.x - box.origin.x, 10, 0.5);
  EXPECT_NEAR(picture.size.width / picture.size.height, 1.6F, 0.01F);
  EXPECT_EQ(h.text("recent-1"), "take1.wavMusic, Today, 09:05");  // the lock has no extension text
  EXPECT_EQ(h.text("recent-2").substr(0, 3), "WAV");
}

TEST_F(RecentTest, PicturesAreReadOncePerFileTimeAndAFailureIsNotAskedAgain) {
  std::atomic<int> reads = 0;
  const std::vector<std::uint8_t> png = ui::test::encoded_image("png", 64, 40, {200, 30, 30, 255});
  content.reader = [&](const std::filesystem::path& path) -> std::optional<std::vector<std::uint8_t>> {
    ++reads;
    // Three bytes are no image: the read succeeds but decoding fails, which must be remembered as
    // having no picture.
    if (path.filename() == "take1.wav") return std::vector<std::uint8_t>{1, 2, 3};
    return png;
  };
  open();
  // One read for each of the eight documents, the undecodable one included.
  EXPECT_EQ(reads.load(), 8);
  const StartScreen& s = screen();
  EXPECT_EQ(s.thumbnails.at(content.recent[0]).state, ThumbnailEntry::State::Ready);
  EXPECT_EQ(s.thumbnails.at(content.recent[1]).state, ThumbnailEntry::State::None);
  EXPECT_EQ(h.text("recent-1"), "WAVtake1.wavMusic, Today, 09:05");
  // Past the two seconds after which files are checked again. Their times come back unchanged, so
  // neither good pictures nor the failed one may be read again.
  h.advance(std::chrono::seconds(3));
  h.app().refresh_windows();
  h.run_until_idle();
  EXPECT_EQ(reads.load(), 8);
}

TEST_F(RecentTest, AnOldPictureResultDoesNotReplaceANewerRequest) {
  open();
  h.app().update([&](ui::App& app) {
    entity.update(app, [&](StartScreen& s, ui::Context<StartScreen>& self) {
      // Puts a request for file time 20 in flight. The result that then arrives belongs to time 10
      // and must leave it pending.
      s.thumbnails[content.recent[0]] = {ModifiedAt{20, 0}, ThumbnailEntry::State::Pending, std::nullopt};
      s.store_thumbnail(content.recent[0], ModifiedAt{10, 0}, std::nullopt, self);
      EXPECT_EQ(s.thumbnails.at(content.recent[0]).state, ThumbnailEntry::State::Pending);
      // A result for a path without an entry must not create one.
      s.store_thumbnail("/elsewhere.wav", ModifiedAt{10, 0}, std::nullopt, self);
      EXPECT_FALSE(s.thumbnails.contains("/elsewhere.wav"));
    });
  });
}

TEST_F(RecentTest, TheContextMenuOpensRevealsAndItsOpenOpens) {
  open();
  const ui::Point at = ui::test::centre(h, "recent-2");
  ui::test::mouse_down(h, at, ui::MouseButton::Right);
  ui::test::mouse_up(h, at, ui::MouseButton::Right);
  EXPECT_EQ(h.text("context-menu-recent-2.item-0"), "Open");
  EXPECT_EQ(h.text("context-menu-recent-2.item-1"), "Show in Finder");
  EXPECT_EQ(h.text("context-menu-recent-2.item-2"), "Remove from list");
  ui::test::click(h, "context-menu-recent-2.item-1");
  EXPECT_EQ(services->revealed, std::vector<std::filesystem::path>{content.recent[2]});

  // Choosing an item closed the menu, so it is opened again for the next one.
  ui::test::mouse_down(h, at, ui::MouseButton::Right);
  ui::test::mouse_up(h, at, ui::MouseButton::Right);
  ui::test::click(h, "context-menu-recent-2.item-0");
  EXPECT_EQ(content.opened, (std::vector<std::vector<std::filesystem::path>>{{content.recent[2]}}));
}

TEST_F(RecentTest, RemoveFromListForgetsEveryCopyOfThePathInTheEditorsList) {
  const ui::Entity<sound_app::editor::Editor> editor = h.app().new_entity<sound_app::editor::Editor>();
  editor.update(h.app(), [&](sound_app::editor::Editor& e, sound_app::editor::EditorContext&) {
    // The path appears twice to show that all its copies go, and a second path shows that others
    // stay.
    e.recent_files.paths = {content.recent[2], content.recent[5], content.recent[2]};
  });
  // The content removes a path through the current editor. The global holds a weak handle, so the
  // local `editor` keeps the object alive.
  h.app().set_global(CurrentEditor{editor.downgrade()});
  open();
  const ui::Point at = ui::test::centre(h, "recent-2");
  ui::test::mouse_down(h, at, ui::MouseButton::Right);
  ui::test::mouse_up(h, at, ui::MouseButton::Right);
  ui::test::click(h, "context-menu-recent-2.item-2");
  EXPECT_EQ(editor.read(h.app()).recent_files.paths, std::vector<std::filesystem::path>{content.recent[5]});
}

TEST_F(RecentTest, ChecksThatFinishAfterTheScreenHasGoneAreDropped) {
  open();
  // Holds the checks back until the screen has gone; the promise is fulfilled only after the
  // window is closed.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  auto waited = std::make_shared<std::atomic<int>>(0);
  h.app().update([&](ui::App& app) {
    entity.update(app, [&](StartScreen& s, ui::Context<StartScreen>&) {
      // The future and the counter are captured by value, so the checks need nothing from the
      // screen while they outlive it.
      s.system.file_status = [released, waited](const std::filesystem::path&) -> FileStatus {
        ++*waited;
        released.wait();
        return Missing{};
      };
    });
  });
  // The next frame, two seconds on, asks for every stamp again; the checks wait.
  h.clock().advance(std::chrono::seconds(2));
  // The frame is drawn by hand because running until idle here would wait for checks that cannot
  // finish yet.
  h.window().refresh();
  h.window().draw();
  h.window().close();
  // Drops the fixture's own handle too; otherwise it would keep the screen alive after the window
  // has closed.
  entity = {};
  release.set_value();
  EXPECT_TRUE(h.run_until_idle());
  // All eight checks were started and ran to their end, and their answers had no screen left to
  // change.
  EXPECT_EQ(waited->load(), 8);
}

TEST_F(RecentTest, ClearEmptiesTheListAndTheEmptyStateNamesTheOpenKeys) {
  open();
  ui::test::click(h, "clear-recent");
  // The host empties the content's list itself, so the lines below check that the screen redraws
  // with the empty state.
  EXPECT_EQ(host->cleared, 1);
  EXPECT_EQ(h.find("clear-recent"), nullptr);
  EXPECT_EQ(h.find("recent-all"), nullptr);
  EXPECT_NE(h.find("open-file"), nullptr);
  // The key text comes from the same formatter on any platform, so the expected sentence has no
  // fixed shortcut spelling.
  EXPECT_EQ(h.text("recent-empty"), "No recent files yetFiles you open appear here. Drag a file here or press " +
                                        ::kbd::format_keystroke("secondary-o") + ".");
}

TEST_F(RecentTest, EnterOnAFocusedCardOpensItAndShiftEnterPasses) {
  open();
  focus_element("recent-4");
  // The modified key must neither open the document nor be swallowed; the count of one below
  // covers both presses.
  EXPECT_FALSE(ui::test::press(h, "shift-enter"));
  EXPECT_TRUE(ui::test::press(h, "enter"));
  EXPECT_EQ(content.opened.size(), 1U);
}

}  // namespace
}  // namespace shell::home::view
