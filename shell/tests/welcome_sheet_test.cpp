/*
 * Opens the start screen in a harness and works the welcome sheet by mouse and keyboard, checking
 * what is drawn and which preferences are saved. A card click changes only the screen's own
 * choice; Start stores that choice and Skip leaves the stored mode alone, and both mark the user
 * as welcomed. Language and appearance are saved as soon as they are picked. Preferences and
 * content must be in place before `open`, unless a test refreshes the windows afterwards.
 */
#include "shell/home/welcome_sheet.h"

#include <gtest/gtest.h>

#include "shell/home/start_screen.h"
#include "shell/tests/start_screen_fixtures.h"
#include "texts/tests/language_guard.h"
#include "ui/frame.h"
#include "ui/input/dispatch.h"

namespace shell::home::view {
namespace {

using shell::testing::StartScreenFixture;

class WelcomeSheetTest : public ::testing::Test, public StartScreenFixture {
 protected:
  explicit WelcomeSheetTest(bool dark = false) : StartScreenFixture(dark) {}

  // The record the saver wrote last; the defaults when it wrote nothing.
  prefs::Preferences saved() {
    // Text that does not parse also gives the defaults, so a default value alone does not prove
    // that a record was written. `saved_anything` tells the two apart.
    const std::string text = saved_preferences();
    if (text.empty()) return {};
    return prefs::Preferences::from_json(text).value_or(prefs::Preferences{});
  }
  bool saved_anything() { return !saved_preferences().empty(); }
  void install(prefs::Preferences preferences) { h.app().set_global(prefs::PreferencesGlobal{prefs::share(preferences)}); }
  void focus_element(std::string_view id) {
    const ui::FrameNode* node = h.find(id);
    // In a helper, ASSERT returns from the helper only. The test goes on after a missing element
    // and is still reported as failed.
    ASSERT_TRUE(node && node->element->interactivity && node->element->interactivity->focus);
    ui::focus(h.window(), *node->element->interactivity->focus);
    h.run_until_idle();
  }
  void click_segment(int index) {
    for (const ui::FrameNode* node : h.find_all(std::to_string(index))) {
      // A segment's id is just its number, which other controls may use too, so the end of the
      // path decides. For index 2 it must be `welcome-appearance/2`.
      if (!node->path.ends_with("welcome-appearance/" + std::to_string(index))) continue;
      const ui::Point at{node->bounds.origin.x + node->bounds.size.width / 2,
                         node->bounds.origin.y + node->bounds.size.height / 2};
      ui::test::mouse_down(h, at);
      ui::test::mouse_up(h, at);
      h.run_until_idle();
      return;
    }
    // Reached only when no node matched; without it a missing segment would go unnoticed here.
    ADD_FAILURE() << "no segment " << index;
  }
  void choose_language(int item) {
    // The first click opens the menu; its items can be found only after that.
    ui::test::click(h, "welcome-language");
    ui::test::click(h, ui::part_id(ui::ElementId("dropdown-menu:welcome-language"), ui::ElementId("item", item)).text());
  }
  const ui::components::tour::Tour& tour() { return screen().tour.read(h.app()); }
  l10n::testing::UiLanguageGuard language_guard;
};

TEST_F(WelcomeSheetTest, AFirstLaunchShowsTheSheetOverTheScreen) {
  open();
  ASSERT_NE(h.find("welcome"), nullptr);
  EXPECT_EQ(h.bounds("welcome").size, (ui::Size{1440, 900}));
  EXPECT_FLOAT_EQ(h.bounds("welcome-sheet").size.width, 580);
  EXPECT_EQ(h.text("welcome-skip"), "Skip");
  EXPECT_EQ(h.text("welcome-start"), "Start");
  // The card's title and body are read as one string with nothing between them, hence
  // "editingSimple".
  EXPECT_EQ(h.text("new"), "I am new to audio editingSimple mode with labelled tools, a short tour and step-by-step "
                           "guides. Switch any time.");
  // The `new` card is selected from the start, which shows in its border and fill.
  EXPECT_EQ(h.style("new")->box.border_color, h.palette().primary);
  EXPECT_EQ(h.style("new")->box.background.color, h.palette().primary_subtle);
  EXPECT_EQ(h.style("pro")->box.border_color, h.palette().border);
  EXPECT_TRUE(h.render_idle());
}

TEST_F(WelcomeSheetTest, NoSheetOnceWelcomedOrWhenTheContentWantsNone) {
  welcome_done();
  open();
  EXPECT_EQ(h.find("welcome"), nullptr);
  // Puts back the defaults, in which the user has not been welcomed, so that `content.welcome` is
  // the only thing left to keep the sheet away.
  install({});
  content.welcome = false;
  h.app().refresh_windows();
  h.run_until_idle();
  EXPECT_EQ(h.find("welcome"), nullptr);
}

struct BackdropCase {
  bool dark;
  float alpha;
};

TEST(WelcomeSheetBackdrop, DimsByTheAppearancesBackdropAlpha) {
  for (const BackdropCase& c : {BackdropCase{true, 122.0F / 255}, BackdropCase{false, 92.0F / 255}}) {
    StartScreenFixture f(c.dark);
    f.open();
    // The tolerance is about half of one 8-bit step (1/255 is roughly 0.0039), so an alpha of 121
    // or 123 instead of 122 would fail.
    EXPECT_NEAR(f.h.style("welcome")->box.background.color.a, c.alpha, 0.002F);
    EXPECT_EQ(f.h.style("welcome-sheet")->box.shadows.size(), 2U);
    EXPECT_EQ(f.h.style("welcome-sheet")->box.shadows[0].blur, c.dark ? 60 : 48);
    const ui::Bounds sheet = f.h.bounds("welcome-sheet");
    // The sheet is drawn on top: its card colour, not the dimmed one, is there.
    const ui::test::Pixel inside = f.h.pixel(static_cast<int>(sheet.origin.x + 300), static_cast<int>(sheet.origin.y + 3));
    const ui::Rgba card = f.h.palette().background.to_rgba();
    EXPECT_NEAR(inside.r, card.r * 255, 3);
    const ui::test::Pixel dimmed = f.h.pixel(5, 5);
    const ui::Rgba under = f.h.palette().panel_background.to_rgba();
    // The backdrop adds no red of its own, so the panel's red is simply scaled down. With the dark
    // alpha of 122/255, 133/255 of it remains, about 52 percent.
    EXPECT_NEAR(dimmed.r, under.r * 255 * (1 - c.alpha), 3);
  }
}

TEST_F(WelcomeSheetTest, SkipStoresWelcomedAndKeepsTheMode) {
  prefs::Preferences advanced;
  // Differs from the sheet's preselected `new` card, so the test would notice if Skip stored the
  // card's mode.
  advanced.advanced = true;
  install(advanced);
  open();
  ui::test::click(h, "welcome-skip");
  EXPECT_EQ(h.find("welcome"), nullptr);
  const prefs::Preferences stored = saved();
  EXPECT_TRUE(stored.welcomed);
  EXPECT_TRUE(stored.advanced);
  EXPECT_FALSE(tour().current());
}

TEST_F(WelcomeSheetTest, StartWithProStoresAdvancedStartsNoTourAndKeepsThePage) {
  content.template_list.push_back(content.entry("template-podcast", "Podcast episode"));
  open();
  h.app().update([&](ui::App& app) {
    // Moves off the Home page first; otherwise "kept the page" could not be told from "went Home".
    entity.update(app, [](StartScreen& s, ui::Context<StartScreen>&) { s.page = StartPage::Templates; });
  });
  ui::test::click(h, "pro");
  // Selecting a card writes nothing; the choice waits on the screen until Start.
  EXPECT_FALSE(saved_anything());
  EXPECT_EQ(h.style("pro")->box.border_color, h.palette().primary);
  EXPECT_EQ(h.style("new")->box.border_color, h.palette().border);
  ui::test::click(h, "welcome-start");
  const prefs::Preferences stored = saved();
  EXPECT_TRUE(stored.welcomed);
  EXPECT_TRUE(stored.advanced);
  EXPECT_FALSE(tour().current());
  EXPECT_EQ(screen().page, StartPage::Templates);
}

TEST_F(WelcomeSheetTest, StartWithNewStoresSimpleGoesHomeEmptiesTheSearchAndRunsTheTour) {
  prefs::Preferences advanced;
  advanced.advanced = true;
  install(advanced);
  content.template_list.push_back(content.entry("template-podcast", "Podcast episode"));
  open();
  h.app().update([&](ui::App& app) {
    entity.update(app, [&](StartScreen& s, ui::Context<StartScreen>&) {
      s.page = StartPage::Templates;
      s.search_input.update(app, [&](ui::kit::TextInputState& input, ui::Context<ui::kit::TextInputState>&) {
        ui::ViewContext cx(h.window(), app);
        input.set_text("cut", cx);
      });
    });
  });
  // No card is clicked: even with advanced mode stored, the sheet preselects `new`, so Start alone
  // turns the mode back to simple.
  ui::test::click(h, "welcome-start");
  EXPECT_FALSE(saved().advanced);
  EXPECT_TRUE(saved().welcomed);
  EXPECT_EQ(screen().page, StartPage::Home);
  EXPECT_EQ(screen().search_input.read(h.app()).text(), "");
  // `current` is an optional index: 0 means that the first step is showing, while an empty value
  // means that no tour is running.
  EXPECT_EQ(tour().current(), 0U);
  ASSERT_EQ(tour().steps().size(), 4U);
  EXPECT_EQ(tour().steps()[0], (ui::components::tour::TourStep{
                                   "start-tasks", "Start with a task",
                                   "Each card opens a short guide that walks you through it. You can close it any time."}));
  EXPECT_EQ(tour().steps()[3].target, "start-search");
  EXPECT_TRUE(h.run_until_idle());
  // The coach card of step 1 is drawn inside the window.
  const ui::Bounds coach = h.bounds("coach");
  EXPECT_GT(coach.size.width, 0);
  EXPECT_GE(coach.origin.x, 0);
  EXPECT_LE(coach.right(), 1440);
  EXPECT_EQ(h.text("tour-title"), "Start with a task");
}

TEST_F(WelcomeSheetTest, EscapeInsideTheSheetSkipsWhateverIsHeld) {
  open();
  focus_element("pro");
  // Escape counts with a modifier held too, unlike Enter on the Skip button, which ignores
  // shift-enter.
  EXPECT_TRUE(ui::test::press(h, "shift-escape"));
  EXPECT_EQ(h.find("welcome"), nullptr);
  EXPECT_TRUE(saved().welcomed);
}

TEST_F(WelcomeSheetTest, EscapeOnTheScreenItselfLeavesTheSheet) {
  open();
  // Nothing in the sheet has the focus, so the key is not handled and the sheet stays open.
  EXPECT_FALSE(ui::test::press(h, "escape"));
  EXPECT_NE(h.find("welcome"), nullptr);
}

TEST_F(WelcomeSheetTest, EnterOnSkipSkipsOnlyWithoutModifiersAndEnterOnACardSelectsIt) {
  open();
  focus_element("pro");
  EXPECT_TRUE(ui::test::press(h, "enter"));
  EXPECT_TRUE(screen().welcome_advanced);
  EXPECT_NE(h.find("welcome"), nullptr);
  EXPECT_FALSE(saved_anything());

  focus_element("welcome-skip");
  ui::test::press(h, "shift-enter");
  EXPECT_NE(h.find("welcome"), nullptr);
  // Space works the button as well, after shift-enter has left the sheet open.
  ui::test::press(h, "space");
  EXPECT_EQ(h.find("welcome"), nullptr);
  // `pro` was selected above, but Skip drops that choice, so the stored mode stays simple.
  EXPECT_FALSE(saved().advanced);
}

TEST_F(WelcomeSheetTest, LanguageAndAppearanceApplyAtOnceAndSurviveSkip) {
  open();
  choose_language(2);
  EXPECT_EQ(h.text("welcome-start"), "Los geht's");
  EXPECT_EQ(saved().language, prefs::Language::de);
  // Item 0 clears the stored language rather than naming one, so the preference goes back to
  // nullopt.
  choose_language(0);
  EXPECT_EQ(saved().language, std::nullopt);
  click_segment(2);
  EXPECT_EQ(saved().appearance, prefs::Appearance::Dark);
  ui::test::click(h, "welcome-skip");
  // Skip adds `welcomed` to the record saved a moment ago and does not write back the preferences
  // from when the sheet opened.
  EXPECT_EQ(saved().appearance, prefs::Appearance::Dark);
  EXPECT_TRUE(saved().welcomed);
}

// Steps name their targets by element id and run in this order. The list is built without a
// window, so this test needs no harness.
TEST(WelcomeTour, TheFourStepsPointAtTheScreensAnchors) {
  const auto steps = start_tour_steps();
  ASSERT_EQ(steps.size(), 4U);
  EXPECT_EQ(steps[0].target, "start-tasks");
  EXPECT_EQ(steps[1].target, "start-new");
  EXPECT_EQ(steps[2].target, "start-recent");
  EXPECT_EQ(steps[3].target, "start-search");
  EXPECT_EQ(steps[2].body, "Drop a file anywhere on this screen to open it.");
}

}  // namespace
}  // namespace shell::home::view
