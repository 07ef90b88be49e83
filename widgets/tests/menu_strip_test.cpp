/*
 * Checks the application's menu strip in two parts: popup_items, which turns menu bar entries into
 * popup entries, and the MenuStrip widget drawn in a test window. The first part compares each
 * popup as one line of text written by outline. The second goes through MenuStripTest::show, which
 * puts the menus into the app, renders the strip above a focusable element and lets the harness
 * settle; the tests then click element ids and read back bounds, texts and counts. The render
 * closure reads compact from the fixture, so a test sets it before calling show.
 */
#include "widgets/chrome/menu_strip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "texts/language.h"
#include "ui/input/accessibility.h"
#include "ui/test/input.h"
#include "widgets/testing/widget_harness.h"

namespace ui::chrome {
namespace {

// Every entry with an action carries this same one, so the tests tell entries apart by label or
// position and learn of a choice from the fixture's count.
struct Pick final : UnitAction<Pick> {
  static constexpr std::string_view kName = "test::Pick";
};

// A popup's entries in one line: labels, "-" for a separator, "✓" for a tick, a submenu's
// entries in brackets.
std::string outline(const std::vector<kit::MenuItem>& items) {
  std::string text;
  for (const kit::MenuItem& item : items) {
    if (!text.empty()) text += " ";
    switch (item.kind) {
      case kit::MenuItem::Kind::Separator: text += "-"; break;
      case kit::MenuItem::Kind::Submenu: text += item.label + "[" + outline(item.submenu) + "]"; break;
      // An entry that lost its action gets a suffix that none of the expected texts contains, so
      // the comparison fails on it.
      case kit::MenuItem::Kind::Item: text += item.label + (item.checked ? "✓" : "") + (item.action ? "" : "(no action)"); break;
    }
  }
  return text;
}

TEST(MenuStripPopup, SeparatorsSystemMenusSubmenusAndTicks) {
  using Item = MenuBarItem;
  struct Case {
    const char* what;
    std::vector<MenuBarItem> items;
    std::string popup;
  };
  // A system menu is gone before separators are judged: with Services left out, the separator
  // after it counts as the leading one and is dropped, which leaves "Quit". Two separators in a
  // row become one, while a trailing one stays. The nested case shows the leading rule at work
  // inside a submenu too.
  const Case cases[] = {
      {"leading separator", {Item::separator(), Item::with_action("Cut", Pick{})}, "Cut"},
      {"doubled separator", {Item::with_action("Cut", Pick{}), Item::separator(), Item::separator(), Item::with_action("Copy", Pick{})}, "Cut - Copy"},
      {"trailing separator stays", {Item::with_action("Cut", Pick{}), Item::separator()}, "Cut -"},
      {"system menu left out", {Item::with_action("About", Pick{}), Item::services("Services"), Item::with_action("Quit", Pick{})}, "About Quit"},
      {"separator after a left-out system menu", {Item::services("Services"), Item::separator(), Item::with_action("Quit", Pick{})}, "Quit"},
      {"nested submenus", {Item::submenu("Appearance", {Item::separator(), Item::with_action("Dark", Pick{}, true), Item::submenu("More", {Item::with_action("Deep", Pick{})})})},
       "Appearance[Dark✓ More[Deep]]"},
      {"nothing", {}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(outline(popup_items(c.items)), c.popup) << c.what;
}

std::vector<MenuBarMenu> three_menus() {
  return {{"File", {MenuBarItem::with_action("Open", Pick{})}},
          {"Edit", {MenuBarItem::with_action("Undo", Pick{}), MenuBarItem::separator(), MenuBarItem::with_action("Cut", Pick{})}},
          {"Window", {MenuBarItem::with_action("Zoom", Pick{})}}};
}

struct MenuStripTest : ::testing::Test {
  test::WidgetHarness h;
  bool compact = false;
  int picks = 0;

  // A failed ASSERT in here ends only show itself; the calling test still runs on to its own
  // checks.
  void show(std::vector<MenuBarMenu> menus, Size size = {800, 600}) {
    // MenuStrip is handed nothing but its form, so the menus have to be in the app before the
    // first render.
    h.app().update([&](App& app) { set_app_menus(app, std::move(menus)); });
    h.render([this](ViewContext& cx) {
      const FocusHandle target = cx.use_focus_handle("target");
      return kit::root()
          .size_full()
          .flex_col()
          .child(MenuStrip{compact}.into_any_element())
          .child(div().id("target").size(40).track_focus(target).on_action<Pick>([this](const Pick&, EventContext&) { ++picks; }))
          .into_any_element();
    }, size);
    ASSERT_TRUE(h.render_idle()) << h.render_idle().message;
  }
};

TEST_F(MenuStripTest, TheFullFormHasAButtonPerMenuOpeningItsItems) {
  show(three_menus());
  const char* names[] = {"File", "Edit", "Window"};
  for (int i = 0; i < 3; ++i) {
    const std::string id = ElementId("app-menu", i).text();
    EXPECT_EQ(h.text(id), names[i]);
    EXPECT_EQ(h.bounds(id + ".button").size.height, kMenuButtonHeight);
  }
  EXPECT_EQ(h.find("app-menu-3"), nullptr);
  test::click(h, "app-menu-1.trigger");
  EXPECT_EQ(h.bounds("app-menu-1.items").size.width, kMenuPopupMinWidth);
  EXPECT_EQ(h.text("app-menu-1.item-0"), "Undo");
  // Separators share the numbering of the entries: Undo is 0, the line is 1 and Cut is 2.
  EXPECT_NE(h.find("app-menu-1.separator-1"), nullptr);
  EXPECT_EQ(h.text("app-menu-1.item-2"), "Cut");
}

TEST_F(MenuStripTest, TheCompactFormOpensEveryMenuAsASubmenu) {
  compact = true;
  show(three_menus());
  // The compact form has a single button whose id carries no index, so the id of a first full-form
  // button must be absent.
  EXPECT_EQ(h.find("app-menu-0"), nullptr);
  test::click(h, "app-menu.trigger");
  EXPECT_EQ(h.bounds("app-menu.items").size.width, kCompactPopupMinWidth);
  for (int i = 0; i < 3; ++i) EXPECT_NE(h.find(fmt::format("app-menu.submenu-{}", i)), nullptr) << i;
  EXPECT_NE(h.text("app-menu.item-1").find("Edit"), std::string::npos);
}

TEST_F(MenuStripTest, WithoutMenusAnEmptyRowAndAnEmptyPopup) {
  show({});
  EXPECT_EQ(h.find("app-menu-0"), nullptr);
  // The second show renders the other form in the same harness; its button still opens a popup,
  // only one without entries.
  compact = true;
  show({});
  test::click(h, "app-menu.trigger");
  ASSERT_NE(h.find("app-menu.items"), nullptr);
  EXPECT_EQ(h.find("app-menu.item-0"), nullptr);
}

TEST_F(MenuStripTest, APopupInAShortWindowStopsAt64PxFromItsHeightAndScrolls) {
  std::vector<MenuBarItem> many;
  for (int i = 0; i < 30; ++i) many.push_back(MenuBarItem::with_action(fmt::format("Take {}", i + 1), Pick{}));
  show({{"Takes", many}}, {600, 400});
  test::click(h, "app-menu-0.trigger");
  const FrameNode* list = h.find("app-menu-0.items");
  ASSERT_NE(list, nullptr);
  // The window is 400 high, and 400 - 64 = 336. The content must be taller than that, or the list
  // would have nothing to scroll.
  EXPECT_EQ(list->bounds.size.height, 336);
  EXPECT_GT(list->content_size.height, 336);
}

TEST_F(MenuStripTest, ARebuiltListShowsItsNewNamesAtTheNextRender) {
  show(three_menus());
  // Only the app's list changes here, without another call of show: the refresh must be enough for
  // the strip to pick up the new names and drop its third button.
  h.app().update([](App& app) { set_app_menus(app, {{"Datei", {}}, {"Bearbeiten", {}}}); });
  h.app().refresh_windows();
  h.run_until_idle();
  EXPECT_EQ(h.text("app-menu-0"), "Datei");
  EXPECT_EQ(h.text("app-menu-1"), "Bearbeiten");
  EXPECT_EQ(h.find("app-menu-2"), nullptr);
}

TEST_F(MenuStripTest, AChoiceReachesTheElementFocusedWhenThePopupWasBuilt) {
  show(three_menus());
  // The click gives the target the focus before the popup is built. The choice then has to run the
  // target's Pick handler, although the later clicks land on the strip and its popup.
  test::click(h, "target");
  test::click(h, "app-menu-2.trigger");
  test::click(h, "app-menu-2.item-0");
  EXPECT_EQ(picks, 1);
  EXPECT_EQ(h.find("app-menu-2.items"), nullptr);
}

TEST_F(MenuStripTest, TheCompactButtonIsNamedMenuInTheUsersLanguage) {
  compact = true;
  show(three_menus());
  for (const auto& [language, name] : {std::pair{l10n::Language::en, "Menu"}, std::pair{l10n::Language::de, "Menü"}}) {
    h.set_language(language);
    std::vector<std::string> names;
    for (const AccessibleElement& e : accessible_elements(h.window())) {
      if (e.accessibility.role == AccessibleRole::Button) names.push_back(e.accessibility.name);
    }
    // Comparing the whole list also proves that the window has exactly one button.
    EXPECT_EQ(names, std::vector<std::string>{name});
  }
}

}  // namespace
}  // namespace ui::chrome
