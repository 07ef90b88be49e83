/*
 * Checks the menus at two levels: app_menu_model, which turns a MenuState into menus, and
 * build_app_menus, which takes that state from the application's globals and installs the result.
 * Tests of the model fill a MenuState by hand, flatten the menus to lines of text and compare them
 * whole, so a changed order fails as surely as a changed title. Submenus are looked up by title or
 * walked recursively. The language is shared by the whole process and is read while the menus are
 * built, so a test sets it before asking for a model.
 */
#include "app/app_menus.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "actions/action_types.h"
#include "app/actions/action_catalogue.h"
#include "app/orvandel_app.h"
#include "app/shell_app.h"
#include "prefs/preferences.h"
#include "texts/language.h"
#include "ui/test/harness.h"
#include "widgets/appearance.h"

namespace sound_app::app {
namespace {

using ui::MenuBarItem;
using ui::MenuBarMenu;

// A menu as lines: "—" for a separator, a tick before a checked title, "▸" before a submenu.
std::vector<std::string> lines_of(const std::vector<MenuBarItem>& items) {
  // A submenu gives its title alone, so its children need a call of their own. Only actions show a
  // tick: a checked Snap becomes "✓ Snap", an unchecked one "Snap".
  std::vector<std::string> lines;
  for (const MenuBarItem& item : items) {
    switch (item.kind) {
      case MenuBarItem::Kind::Separator:
        lines.emplace_back("—");
        break;
      case MenuBarItem::Kind::Services:
        lines.push_back("[" + item.title + "]");
        break;
      case MenuBarItem::Kind::Submenu:
        lines.push_back("▸ " + item.title);
        break;
      case MenuBarItem::Kind::Action:
        lines.push_back((item.checked ? "✓ " : "") + item.title);
        break;
    }
  }
  return lines;
}

const MenuBarMenu& menu_titled(const std::vector<MenuBarMenu>& menus, std::string_view title) {
  for (const MenuBarMenu& menu : menus) {
    if (menu.title == title) return menu;
  }
  static const MenuBarMenu kNone;
  ADD_FAILURE() << "no menu " << title;
  return kNone;
}

// Searches the given level only, and checks the kind as well, so an action with the same title is
// not mistaken for the submenu. The result refers into `items`, or to an empty item after a
// recorded failure.
const MenuBarItem& submenu_titled(const std::vector<MenuBarItem>& items, std::string_view title) {
  for (const MenuBarItem& item : items) {
    if (item.kind == MenuBarItem::Kind::Submenu && item.title == title) return item;
  }
  static const MenuBarItem kNone;
  ADD_FAILURE() << "no submenu " << title;
  return kNone;
}

// Walks the items depth first and skips those without an action. The multiset keeps repeats, which
// lets a test count how many items raise the same command.
void collect_actions(const std::vector<MenuBarItem>& items, std::multiset<std::string>& names) {
  for (const MenuBarItem& item : items) {
    if (item.action) names.insert(std::string(item.action->name()));
    collect_actions(item.items, names);
  }
}

class AppMenus : public ::testing::Test {
 protected:
  // 0 is English. The language is reset on both sides of a test, so a German one leaves nothing
  // behind, even when an assertion ends it early.
  void SetUp() override { l10n::ui_language = 0; }
  void TearDown() override { l10n::ui_language = 0; }
  // The menus in macOS's form unless a test asks for the desktop's.
  MenuState state = [] {
    // Runs anew for each test. Fields not named here keep their defaults, which the expected lines
    // rely on: Snap is ticked, the appearance is System and the AI Connect items are absent.
    MenuState shown;
    shown.form = MenuForm::Mac;
    shown.display_name = "Orvandel";
    return shown;
  }();
};

TEST_F(AppMenus, EightMenusWithTheirItemsInEnglish) {
  const std::vector<MenuBarMenu> menus = app_menu_model(state);
  std::vector<std::string> titles;
  for (const MenuBarMenu& menu : menus) titles.push_back(menu.title);
  // The order matters beyond this test, since others pick menus by position: 3 is Effects, 4
  // Multitrack, 6 View and 7 Window.
  EXPECT_EQ(titles, (std::vector<std::string>{"Orvandel", "File", "Edit", "Effects", "Multitrack", "Playback",
                                              "View", "Window"}));
  EXPECT_EQ(lines_of(menus[0].items),
            (std::vector<std::string>{"About Orvandel", "Settings…", "Check for Updates…", "Contact Support…", "—",
                                      "[Services]", "—", "Hide Orvandel", "Hide Others", "Show All", "—",
                                      "Quit Orvandel"}));
  EXPECT_EQ(lines_of(menus[1].items),
            (std::vector<std::string>{"New audio file…", "New multitrack session…", "Start screen", "Open…",
                                      "Open the demo session", "—", "Close", "Save", "Save as…", "—", "Export",
                                      "File Info…", "Mix to new file", "Batch processing…", "—",
                                      "Import markers…", "Export markers…"}));
  EXPECT_EQ(lines_of(menus[2].items),
            (std::vector<std::string>{"Undo", "Redo", "—", "Cut", "Copy", "Paste", "Paste over", "Delete",
                                      "Keep only selection", "—", "Make silent", "Insert 1 second of silence",
                                      "Generate…", "Sample rate and channels…", "—", "Select all", "Deselect",
                                      "Add marker"}));
  EXPECT_EQ(lines_of(menus[3].items),
            (std::vector<std::string>{"Fix my recording", "Learn noise", "Measure", "—", "▸ Clean up", "▸ Volume",
                                      "▸ Tone", "▸ Room and echo", "▸ Time and pitch"}));
  EXPECT_EQ(lines_of(menus[4].items),
            (std::vector<std::string>{"Add track", "Insert audio…", "Split", "—", "✓ Snap", "Close gaps"}));
  EXPECT_EQ(lines_of(menus[5].items),
            (std::vector<std::string>{"Play", "Stop", "Go to start", "Go to end", "Back 5 seconds",
                                      "Forward 5 seconds", "—", "Loop", "Click track", "Record"}));
  EXPECT_EQ(lines_of(menus[6].items),
            (std::vector<std::string>{"Single file", "Multitrack", "—", "Zoom in", "Zoom out", "Zoom to selection",
                                      "Show everything", "Spectrum", "—", "Advanced mode", "Hide or show panels",
                                      "—", "▸ Appearance"}));
  // The model's Window menu ends with a separator and has nothing after it.
  EXPECT_EQ(lines_of(menus[7].items), (std::vector<std::string>{"Minimize", "Zoom", "—"}));
}

TEST_F(AppMenus, EffectSubmenusFollowTheGroupTable) {
  // Copied out of the returned vector, because the submenus found below are references into it and
  // must last to the end of the test.
  const MenuBarMenu effects = app_menu_model(state)[3];
  struct Row {
    std::string group;
    std::size_t count;
    std::string first;
  };
  // The counts add up to 7 + 8 + 5 + 5 + 7 = 32, the number of OpenEffect items that the test of
  // all commands expects.
  for (const Row& row : std::vector<Row>{{"Clean up", 7, "Reduce noise"},
                                         {"Volume", 8, "Level out speech"},
                                         {"Tone", 5, "Equaliser"},
                                         {"Room and echo", 5, "Room sound"},
                                         {"Time and pitch", 7, "Change pitch"}}) {
    SCOPED_TRACE(row.group);
    const MenuBarItem& submenu = submenu_titled(effects.items, row.group);
    // Guards front() below; a wrong count ends the whole test, not just this row.
    ASSERT_EQ(submenu.items.size(), row.count);
    EXPECT_EQ(submenu.items.front().title, row.first);
    for (const MenuBarItem& item : submenu.items) {
      EXPECT_FALSE(item.checked);
      // The cast gives null for an action of another type, so this shows that each entry opens an
      // effect.
      EXPECT_NE(item.action->as<sound::OpenEffect>(), nullptr);
    }
  }
  const MenuBarItem& last = submenu_titled(effects.items, "Time and pitch");
  EXPECT_EQ(last.items.back().action->as<sound::OpenEffect>()->payload(), dsp::RackEffectId(31));
}

TEST_F(AppMenus, TicksShowTheState) {
  struct Row {
    std::string name;
    MenuState state;
    std::vector<std::string> ticked;
  };
  // Every switch is the opposite of its default, so a tick wired to the wrong field shows up. Snap
  // goes off while the others go on, and appearance 2 moves the tick from System to Dark.
  MenuState everything = state;
  everything.advanced = everything.ripple = everything.loop_playback = everything.metronome = everything.spectrum =
      true;
  everything.snap = false;
  everything.appearance = 2;
  MenuState light = state;
  light.appearance = 1;
  // Ticks are listed in menu order, not in the order the fields are set: Close gaps from
  // Multitrack comes first and Dark, deep in View, last. Exactly one appearance is ticked in each
  // row.
  for (const Row& row : std::vector<Row>{{"defaults", state, {"Snap", "System"}},
                                         {"light", light, {"Snap", "Light"}},
                                         {"everything", everything,
                                          {"Close gaps", "Loop", "Click track", "Spectrum", "Advanced mode",
                                           "Dark"}}}) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> ticked;
    // A lambda cannot name itself, so it is handed itself as `self`. The written return type is
    // needed because the recursive call comes before one could be deduced.
    const auto visit = [&ticked](const auto& self, const std::vector<MenuBarItem>& items) -> void {
      for (const MenuBarItem& item : items) {
        if (item.checked) ticked.push_back(item.title);
        self(self, item.items);
      }
    };
    for (const MenuBarMenu& menu : app_menu_model(row.state)) visit(visit, menu.items);
    EXPECT_EQ(ticked, row.ticked);
  }
}

TEST_F(AppMenus, AiConnectOnlyWithItsSession) {
  // The setting has three states. Left unset there is no session and no submenu; false and true
  // both bring the submenu, and differ in the title of its first item.
  MenuState off = state;
  off.ai_connect_on = false;
  MenuState on = state;
  on.ai_connect_on = true;
  EXPECT_EQ(app_menu_model(state)[6].items.size(), 13u);
  const std::vector<MenuBarItem> with_session = app_menu_model(off)[6].items;
  // View grows from 13 items to 15, with the submenu last at index 14. The check stops the test
  // before that index is used on a shorter menu.
  ASSERT_EQ(with_session.size(), 15u);
  EXPECT_EQ(lines_of(with_session[14].items),
            (std::vector<std::string>{"Turn On for This Session", "AI Connect Settings…"}));
  EXPECT_EQ(app_menu_model(on)[6].items[14].items[0].title, "Turn Off AI Connect");
}

TEST_F(AppMenus, EveryCommandButThreeHasAnItem) {
  MenuState with_session = state;
  // False is enough to bring in the AI Connect submenu, so its commands are collected with the
  // rest.
  with_session.ai_connect_on = false;
  std::multiset<std::string> raised;
  for (const MenuBarMenu& menu : app_menu_model(with_session)) collect_actions(menu.items, raised);
  std::set<std::string> expected;
  for (std::string_view name : sound_action_names()) expected.emplace(name);
  for (std::string_view name : shell_action_names()) expected.emplace(name);
  // These three have no menu item. A new command without one has to be added here, or the
  // comparison fails.
  for (const char* without : {"sound::Transcribe", "sound::TogglePunch", "sound::Cancel"}) expected.erase(without);
  // Turning the multiset into a set drops repeats, and the equality works both ways: a command
  // without an item fails, and so does an item whose action is outside the catalogue. The repeats
  // are counted separately, one OpenEffect per effect and one SetAppearance per appearance.
  EXPECT_EQ(std::set<std::string>(raised.begin(), raised.end()), expected);
  EXPECT_EQ(raised.count("sound::OpenEffect"), 32u);
  EXPECT_EQ(raised.count("shell::SetAppearance"), 3u);
}

TEST_F(AppMenus, TitlesFollowTheLanguage) {
  // Set before the model is built, since the titles are taken then; TearDown turns it back.
  l10n::ui_language = static_cast<std::uint8_t>(l10n::Language::de);
  const std::vector<MenuBarMenu> menus = app_menu_model(state);
  std::vector<std::string> titles;
  for (const MenuBarMenu& menu : menus) titles.push_back(menu.title);
  // These are the words of macOS's form, which `state` asks for: "Ablage" and "Darstellung", where
  // the desktop's form has "Datei" and "Ansicht".
  EXPECT_EQ(titles, (std::vector<std::string>{"Orvandel", "Ablage", "Bearbeiten", "Effekte", "Mehrspur",
                                              "Wiedergabe", "Darstellung", "Fenster"}));
  EXPECT_EQ(lines_of(menus[0].items),
            (std::vector<std::string>{"Über Orvandel", "Einstellungen…", "Nach Updates suchen…",
                                      "Support kontaktieren…", "—", "[Dienste]", "—", "Orvandel ausblenden",
                                      "Andere ausblenden", "Alle einblenden", "—", "Orvandel beenden"}));
  EXPECT_EQ(lines_of(menus[1].items),
            (std::vector<std::string>{"Neue Audiodatei…", "Neue Mehrspur-Session…", "Startbildschirm", "Öffnen…",
                                      "Demo-Session öffnen", "—", "Schließen", "Speichern", "Speichern unter…", "—",
                                      "Exportieren", "Dateiinfo…", "In neue Datei mischen", "Stapelverarbeitung…",
                                      "—", "Marken importieren…", "Marken exportieren…"}));
  EXPECT_EQ(lines_of(menus[3].items).back(), "▸ Zeit und Tonhöhe");
  EXPECT_EQ(lines_of(menus[4].items), (std::vector<std::string>{"Spur hinzufügen", "Audio einfügen…", "Teilen", "—",
                                                                "✓ Einrasten", "Lücken schließen"}));
  // The tick stays with the setting, not the word: appearance 0 is still the first item.
  EXPECT_EQ(lines_of(submenu_titled(menus[6].items, "Erscheinungsbild").items),
            (std::vector<std::string>{"✓ System", "Hell", "Dunkel"}));
  EXPECT_EQ(lines_of(menus[7].items), (std::vector<std::string>{"Im Dock ablegen", "Zoomen", "—"}));
}

TEST_F(AppMenus, ALinuxDesktopsMenusTakeItsWordsWithoutTheItemsOnlyMacOsHas) {
  MenuState desktop = state;
  desktop.form = MenuForm::Desktop;
  struct Row {
    l10n::Language language;
    std::vector<std::string> titles;
    std::vector<std::string> application;
    std::vector<std::string> window;
  };
  // Against macOS's form, the application menu loses Hide Others and Show All, going from 12 lines
  // to 10, and Zoom becomes Maximize. German also changes the titles of the File and View menus.
  for (const Row& row : std::vector<Row>{
           {l10n::Language::en,
            {"Orvandel", "File", "Edit", "Effects", "Multitrack", "Playback", "View", "Window"},
            {"About Orvandel", "Settings…", "Check for Updates…", "Contact Support…", "—", "[Services]", "—",
             "Hide Orvandel", "—", "Quit Orvandel"},
            {"Minimize", "Maximize", "—"}},
           {l10n::Language::de,
            {"Orvandel", "Datei", "Bearbeiten", "Effekte", "Mehrspur", "Wiedergabe", "Ansicht", "Fenster"},
            {"Über Orvandel", "Einstellungen…", "Nach Updates suchen…", "Support kontaktieren…", "—", "[Dienste]",
             "—", "Orvandel ausblenden", "—", "Orvandel beenden"},
            {"Minimieren", "Maximieren", "—"}}}) {
    l10n::ui_language = static_cast<std::uint8_t>(row.language);
    const std::vector<MenuBarMenu> menus = app_menu_model(desktop);
    std::vector<std::string> titles;
    for (const MenuBarMenu& menu : menus) titles.push_back(menu.title);
    EXPECT_EQ(titles, row.titles);
    EXPECT_EQ(lines_of(menus[0].items), row.application);
    EXPECT_EQ(lines_of(menus[7].items), row.window);
    // Both models are built in the row's language, so the form is the only difference between
    // them, and the File items must not depend on it.
    EXPECT_EQ(lines_of(menus[1].items), lines_of(app_menu_model(state)[1].items)) << "the same File items";
  }
}

TEST_F(AppMenus, TheBuilderReadsTheInstalledState) {
  shell::set_app(orvandel_app());
  ui::test::Harness h;
  // No preferences have been set by the test yet, so the first build shows the default, a ticked
  // Snap.
  build_app_menus(h.app());
  EXPECT_EQ(lines_of(menu_titled(ui::app_menus(h.app()), "Multitrack").items).at(4), "✓ Snap");

  shell::prefs::Preferences preferences;
  preferences.snap = false;
  preferences.loop_playback = true;
  // Both globals are replaced before the second build, which has to pick up the new values: Snap
  // loses its tick, Loop gains one, and setting 2 ticks Dark.
  h.app().set_global(shell::prefs::PreferencesGlobal{shell::prefs::share(preferences)});
  h.app().set_global(ui::AppearanceSetting{2});
  build_app_menus(h.app());
  // Fetched after the rebuild, so that it shows the new menus and not those of the first build.
  const auto& menus = ui::app_menus(h.app());
  EXPECT_EQ(menus.front().title, std::string(shell::app().display_name));
  EXPECT_EQ(lines_of(menu_titled(menus, "Multitrack").items).at(4), "Snap");
  // Loop is at 7 because the separator before it counts as a line.
  EXPECT_EQ(lines_of(menu_titled(menus, "Playback").items).at(7), "✓ Loop");
  EXPECT_EQ(lines_of(submenu_titled(menu_titled(menus, "View").items, "Appearance").items),
            (std::vector<std::string>{"System", "Light", "✓ Dark"}));
}

}  // namespace
}  // namespace sound_app::app
