/*
 * Draws a title bar in a test window and checks that a press on its empty band can move the window
 * or ask for the double-click action, that controls do not, and how the bar is laid out and
 * coloured. bar_of() builds the bar from a Layout, and the host records what is asked of the
 * window, which ops() reads. A test sets layout, calls show() to open the window and then sends
 * pointer events. WindowButtonsTest adds the round buttons of a frameless window and a close check
 * that refuses.
 */
#include "widgets/chrome/title_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "texts/language.h"
#include "ui/input/accessibility.h"
#include "ui/input/pointer.h"
#include "ui/test/input.h"
#include "widgets/chrome/window_buttons.h"
#include "widgets/icon_button.h"
#include "widgets/tests/pixels.h"
#include "widgets/testing/widget_harness.h"

namespace ui::chrome {
namespace {

using components::overflow::OverflowItem;
using test::Pixel;

// The editor's arrangement in small: a leading button, a centre, trailing buttons.
struct Layout {
  bool transparent = false;
  // Makes the centre hold its width in a narrow window, at the cost of the trailing items.
  bool keep_centre = false;
  float centre_width = 120;
  int trailing = 2;
  bool consuming_centre = false;
};

// Elements are moved into the bar and from there into the frame, so the render callback has to
// build a new bar each time.
TitleBar bar_of(const Layout& layout) {
  TitleBar bar;
  bar.leading.push_back(widgets::IconButton("home", "house").into_any_element());
  Div centre = div().id("centre").w(layout.centre_width).h(28).flex_shrink_0();
  if (layout.consuming_centre) {
    // Consumes the press, which keeps the bar from arming a window move.
    centre = std::move(centre).on_mouse_down([](const MouseDownEvent&, EventContext& cx) { cx.prevent_default(); });
  }
  bar.centre = std::move(centre).into_any_element();
  for (int i = 0; i < layout.trailing; ++i) {
    const ElementId id("tool", i);
    // Pairs the button with a menu entry, so that the tool can still be offered when the row is
    // folded.
    bar.trailing.push_back(OverflowItem{widgets::IconButton(id, "scissors").into_any_element(),
                                        components::menu::MenuEntry(id.text(), "Tool", components::menu::menu_handler([](ViewContext&) {}))});
  }
  bar.transparent = layout.transparent;
  bar.keep_centre = layout.keep_centre;
  return bar;
}

struct TitleBarTest : ::testing::Test {
  test::WidgetHarness h;
  Layout layout;
  // Painted behind the band.
  Hsla backdrop = rgb(0x3366cc);

  void show(WindowOptions options = test::sized_options({800, 200})) {
    h.render_in([this](ViewContext&) {
          return div().size_full().flex_col().bg(backdrop).child(bar_of(layout).into_any_element()).into_any_element();
        },
        std::move(options));
    // An ASSERT in a helper leaves just the helper: the test that called show() goes on after a
    // failure.
    ASSERT_TRUE(h.render_idle()) << h.render_idle().message;
  }
  const test::WindowOperations& ops() { return h.host().operations(); }
  void drag_to(Point at) {
    h.app().update([&](App& app) { dispatch_mouse_move(h.window(), app, MouseMoveEvent{at, {}, MouseButton::Left}); });
    h.run_until_idle();
  }
  void hover_to(Point at) { test::mouse_move(h, at); }
  // Both presses fall on one point with no advance of the clock between them, so they count as a
  // double click.
  void double_click(Point at) {
    for (int i = 0; i < 2; ++i) {
      test::mouse_down(h, at);
      test::mouse_up(h, at);
    }
  }
  // A point of the band outside every control: the leading zone right of the home button.
  static constexpr Point kEmpty{200, 24};
};

// A press on the empty band arms a move, and the request goes out once the pointer is 3 px from
// the press: 2.9 px to the right is too little, 3.0 px down is enough.
TEST_F(TitleBarTest, AnEmptyPressMovesTheWindowOnceThePointerHasGoneThreePixels) {
  show();
  test::mouse_down(h, kEmpty);
  drag_to({kEmpty.x + 2.9f, kEmpty.y});
  EXPECT_EQ(ops().system_moves, 0);
  drag_to({kEmpty.x, kEmpty.y + 3.0f});
  EXPECT_EQ(ops().system_moves, 1);
  // The move disarmed the press: the rest of the drag asks for nothing more.
  drag_to({kEmpty.x + 40, kEmpty.y + 10});
  EXPECT_EQ(ops().system_moves, 1);
  test::mouse_up(h, {kEmpty.x + 40, kEmpty.y + 10});
  EXPECT_EQ(ops().double_clicks.size(), 0u);
}

TEST_F(TitleBarTest, PressesOnControlsOrWithoutTheButtonNeverMoveTheWindow) {
  show();
  // On a leading and a trailing button, then a long drag across the band.
  for (const char* id : {"home", "tool-1"}) {
    const Point at = test::centre(h, id);
    test::mouse_down(h, at);
    // The drag runs over the empty band, so it is the place of the press that decides and not
    // where the pointer goes later.
    for (float dx : {5.0f, 50.0f, 300.0f}) drag_to({kEmpty.x + dx, kEmpty.y});
    test::mouse_up(h, {kEmpty.x + 300, kEmpty.y});
  }
  EXPECT_EQ(ops().system_moves, 0);
  // An arm cleared by a move without the button is not renewed by a move with it.
  test::mouse_down(h, kEmpty);
  // A move without the button means that the press is over. It clears the arm, so the 30 px drag
  // that follows asks for nothing.
  hover_to({kEmpty.x + 1, kEmpty.y});
  drag_to({kEmpty.x + 30, kEmpty.y});
  EXPECT_EQ(ops().system_moves, 0);
}

TEST_F(TitleBarTest, APressThatAControlConsumesNeverArms) {
  layout.consuming_centre = true;
  show();
  const Point at = test::centre(h, "centre");
  // The centre consumes this press, so neither the 20 px drag nor the double click below leads to
  // a request.
  test::mouse_down(h, at);
  drag_to({at.x + 20, at.y});
  EXPECT_EQ(ops().system_moves, 0);
  double_click(at);
  EXPECT_EQ(ops().double_clicks.size(), 0u);
}

TEST_F(TitleBarTest, ADoubleClickOnTheEmptyBandAsksForTheSystemActionOnControlsNot) {
  show();
  // An empty press first, so that a stale flag cannot carry a control's double click.
  test::mouse_down(h, kEmpty);
  test::mouse_up(h, kEmpty);
  // Lets the double-click time run out, so that the next press starts a new count.
  h.advance(std::chrono::seconds(1));
  double_click(test::centre(h, "home"));
  EXPECT_EQ(ops().double_clicks.size(), 0u);
  h.advance(std::chrono::seconds(1));
  double_click(kEmpty);
  EXPECT_EQ(ops().double_clicks, (std::vector<std::pair<bool, bool>>{{true, true}}));
  // The presses of a double click arm the band as well, but the pointer stays put, so no move is
  // asked for.
  EXPECT_EQ(ops().system_moves, 0);
}

TEST_F(TitleBarTest, TheDoubleClickTellsWhatTheWindowMayDo) {
  WindowOptions options = test::sized_options({800, 200});
  options.resizable = false;
  show(options);
  double_click(kEmpty);
  // The first flag follows options.resizable, and the second stays true.
  EXPECT_EQ(ops().double_clicks, (std::vector<std::pair<bool, bool>>{{false, true}}));
}

TEST_F(TitleBarTest, AMoveEndsTheDragInProgressInTheApp) {
  show();
  // A clip is being dragged when the window move starts. The move must end that drag, or the app
  // would go on dragging while the window follows the same pointer.
  h.app().start_drag({h.window().id(), "clip"});
  test::mouse_down(h, kEmpty);
  drag_to({kEmpty.x + 10, kEmpty.y});
  EXPECT_FALSE(h.app().active_drag().has_value());
  EXPECT_EQ(ops().system_moves, 1);
}

TEST_F(TitleBarTest, TheLeadingRowStartsAfterTheWindowButtonsOrNearTheEdgeInFullScreen) {
  show();
  EXPECT_EQ(h.bounds("title-bar").size.height, kTitleBarHeight);
  // When the bar draws the window buttons itself, they end at x 18 + 40 + 12 = 70, so 86 leaves 16
  // px after them. In full screen that room is not needed and the row starts at 8.
  EXPECT_EQ(h.bounds("title-bar-leading").origin.x, 86);
  h.host().set_fullscreen(true);
  // The new state must be drawn before bounds are read, hence the refresh and the run until idle.
  h.app().refresh_windows();
  h.run_until_idle();
  EXPECT_EQ(h.bounds("title-bar-leading").origin.x, 8);
  h.host().set_fullscreen(false);
  h.app().refresh_windows();
  h.run_until_idle();
  EXPECT_EQ(h.bounds("title-bar-leading").origin.x, 86);
  // The trailing row keeps 10 px from the right edge.
  const Bounds last = h.bounds("tool-1");
  EXPECT_EQ(last.origin.x + last.size.width, 790);
}

// A transparent bar loses the fill of its band but keeps its border. The bar is 48 px high: the
// border is the last row, y 47, and at y 48 the backdrop shows again.
TEST(TitleBarPixels, TheBandAndItsBorderInEachAppearanceAndTransparent) {
  struct Case {
    bool dark;
    Pixel band, border;
  };
  const Case cases[] = {{false, {0xf4, 0xf4, 0xf5, 255}, {0xd9, 0xd9, 0xdc, 255}},
                        {true, {0x2a, 0x2a, 0x2d, 255}, {0x0e, 0x0e, 0x0f, 255}}};
  for (const Case& c : cases) {
    for (bool transparent : {false, true}) {
      SCOPED_TRACE(::testing::Message() << (c.dark ? "dark" : "light") << (transparent ? ", transparent" : ""));
      test::WidgetHarness h(c.dark);
      Layout layout;
      layout.transparent = transparent;
      h.render([&](ViewContext&) {
        return div().size_full().flex_col().bg(rgb(0x3366cc)).child(bar_of(layout).into_any_element()).into_any_element();
      }, {800, 200});
      EXPECT_PIXEL_NEAR(h.pixel(200, 10), transparent ? test::opaque(rgb(0x3366cc)) : c.band);
      EXPECT_PIXEL_NEAR(h.pixel(200, 47), c.border);
      EXPECT_PIXEL_NEAR(h.pixel(200, 48), test::opaque(rgb(0x3366cc)));
    }
  }
}

TEST_F(TitleBarTest, KeepCentreHoldsTheCentreAndFoldsTrailingItemsInANarrowWindow) {
  layout.trailing = 6;
  layout.centre_width = 200;
  layout.keep_centre = true;
  // Of 420 px the centre keeps 200, and the rest is too little for the leading row and six tools,
  // so the first tools fold behind the more button.
  show(test::sized_options({420, 200}));
  EXPECT_EQ(h.bounds("centre").size.width, 200);
  ASSERT_NE(h.find("title-bar-trailing-more-button"), nullptr);
  // Folded from the start: the first items are kept out of sight, the last ones shown.
  ASSERT_NE(h.find("tool-0"), nullptr);
  // A folded item stays in the tree, so finding it proves nothing and its hidden flag has to be
  // read.
  EXPECT_TRUE(h.find("tool-0")->hidden);
  EXPECT_FALSE(h.find("tool-5")->hidden);
  const Bounds more = h.bounds("title-bar-trailing-more-button");
  // The 10 px margin puts the right edge at 410, and half a pixel is allowed for rounding.
  EXPECT_LE(more.origin.x + more.size.width, 410.5f);
}

// This centre is plain text without a press handler, so a press on it arms the move just as the
// empty band does. 4 px is past the 3 px limit.
TEST(TitleBarForm, TheSettingsFormMovesFromItsCentreText) {
  test::WidgetHarness h;
  h.render([](ViewContext&) {
    TitleBar bar;
    bar.centre = div().id("settings-title").text_size(13).font_weight(600).child("Settings").into_any_element();
    return div().size_full().flex_col().child(std::move(bar).into_any_element()).into_any_element();
  }, {600, 200});
  const Point at = test::centre(h, "settings-title");
  test::mouse_down(h, at);
  h.app().update([&](App& app) { dispatch_mouse_move(h.window(), app, MouseMoveEvent{{at.x + 4, at.y}, {}, MouseButton::Left}); });
  h.run_until_idle();
  EXPECT_EQ(h.host().operations().system_moves, 1);
}

// The buttons a frameless window draws itself.

struct WindowButtonsTest : TitleBarTest {
  // Counts the calls of the close check. The check refuses, so the window outlives a click on its
  // close button and the test can go on.
  int close_checks = 0;
  void show_frameless() {
    WindowOptions options = test::sized_options({800, 200});
    options.transparent_title_bar = true;
    show(options);
    // Set after show(), because show() opens the window that the check belongs to.
    h.window().on_should_close([this](ViewContext&) {
      ++close_checks;
      return false;
    });
  }
};

TEST_F(WindowButtonsTest, ThreeRoundButtonsFromTheirCornerEachAskingForItsOperation) {
  show_frameless();
  const char* ids[] = {"window-close", "window-minimise", "window-zoom"};
  for (int i = 0; i < 3; ++i) {
    const Bounds b = h.bounds(ids[i]);
    // 12 px buttons, one each 20 px: x 18, 38 and 58.
    EXPECT_EQ(b.origin.x, 18 + 20 * i) << ids[i];
    EXPECT_EQ(b.origin.y, 17) << ids[i];
    EXPECT_EQ(b.size.width, 12) << ids[i];
    EXPECT_EQ(b.size.height, 12) << ids[i];
  }
  for (const char* id : ids) test::click(h, id);
  // Closing asks first: the check ran once and said no, so the window is still found. The other
  // two requests show up directly in the record.
  EXPECT_EQ(close_checks, 1);
  EXPECT_NE(h.app().find_window(h.window().id()), nullptr);
  EXPECT_EQ(ops().minimize, 1);
  EXPECT_EQ(ops().zoom, 1);
  // A press on a button followed by a drag never moves the window.
  const Point at = test::centre(h, "window-zoom");
  test::mouse_down(h, at);
  drag_to({at.x + 40, at.y + 5});
  EXPECT_EQ(ops().system_moves, 0);
}

TEST_F(WindowButtonsTest, TertiaryTextAndTextUnderThePointer) {
  show_frameless();
  const Point at = test::centre(h, "window-minimise");
  const Pixel band{0xf4, 0xf4, 0xf5, 255};
  // The button is a disc in a text colour blended over the light band, so its centre pixel tells
  // which colour is in use.
  EXPECT_PIXEL_NEAR(h.pixel(static_cast<int>(at.x), static_cast<int>(at.y)), test::over(h.palette().tertiary_text, band));
  hover_to(at);
  EXPECT_PIXEL_NEAR(h.pixel(static_cast<int>(at.x), static_cast<int>(at.y)), test::over(h.palette().text, band));
}

// The same bar is drawn in three situations: in an ordinary window it adds no buttons, in a
// frameless one it does, and in full screen the frameless one drops them again.
TEST_F(WindowButtonsTest, OnlyAFramelessWindowOutOfFullScreenHasThem) {
  show();
  EXPECT_EQ(h.find("window-close"), nullptr);
  show_frameless();
  EXPECT_NE(h.find("window-close"), nullptr);
  h.host().set_fullscreen(true);
  h.app().refresh_windows();
  h.run_until_idle();
  EXPECT_EQ(h.find("window-close"), nullptr);
}

TEST_F(WindowButtonsTest, TheirAccessibleNamesInEnglishAndGerman) {
  struct Case {
    l10n::Language language;
    std::vector<std::string> names;
  };
  const Case cases[] = {{l10n::Language::en, {"Close", "Minimize", "Zoom"}},
                        {l10n::Language::de, {"Schließen", "Im Dock ablegen", "Zoomen"}}};
  show_frameless();
  for (const Case& c : cases) {
    h.set_language(c.language);
    std::vector<std::string> names;
    for (const AccessibleElement& e : accessible_elements(h.window())) {
      // The home and tool buttons have the role Button too, so the path picks out the window's
      // own. Their names come in the order close, minimise, zoom, and the comparison depends on
      // it.
      if (e.path.find("window-") != std::string::npos && e.accessibility.role == AccessibleRole::Button) names.push_back(e.accessibility.name);
    }
    EXPECT_EQ(names, c.names);
  }
}

}  // namespace
}  // namespace ui::chrome
