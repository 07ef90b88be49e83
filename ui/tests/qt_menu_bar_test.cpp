#include "ui/qt/qt_menu_bar.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include "ui/element.h"
#include "ui/input/dispatch.h"
#include "ui/keymap/keymap.h"
#include "ui/kit/theme.h"
#include "ui/menu_bar.h"
#include "ui/qt/colors.h"
#include "ui/test/harness.h"
#include "ui/tests/qt_window.h"

namespace ui {
namespace {

struct Go final : UnitAction<Go> {
  static constexpr std::string_view kName = "test::Go";
};
struct Stay final : UnitAction<Stay> {
  static constexpr std::string_view kName = "test::Stay";
};

KeyBinding binding(std::string_view keys, const Action& action) {
  auto made = KeyBinding::make(keys, action, "");
  EXPECT_TRUE(made.has_value()) << keys;
  return std::move(*made);
}

std::vector<Keystroke> keystrokes(std::string_view text) {
  auto parsed = parse_keystrokes(text);
  EXPECT_TRUE(parsed.has_value()) << text;
  return parsed.value_or(std::vector<Keystroke>{});
}

// A menu as lines: "—" for a separator, "▸" before a submenu, a tick before a checked item.
std::vector<QString> lines_of(const QMenu& menu) {
  std::vector<QString> lines;
  for (const QAction* action : menu.actions()) {
    if (action->isSeparator()) {
      lines.emplace_back("—");
    } else if (action->menu()) {
      lines.push_back("▸ " + action->text());
    } else {
      lines.push_back((action->isChecked() ? "✓ " : "") + action->text());
    }
  }
  return lines;
}

const std::vector<MenuBarMenu> kMenus = {
    {"File & more",
     {MenuBarItem::with_action("Go & see", Go()), MenuBarItem::separator(), MenuBarItem::services("Services"),
      MenuBarItem::separator(), MenuBarItem::with_action("Stay", Stay(), true),
      MenuBarItem::submenu("More", {MenuBarItem::with_action("Stay here", Stay())})}}};

TEST(QtMenuBar, KeyEquivalentsAsTheShortcutGlyphsWriteThem) {
  test::Harness make_sure_qt_runs;
  struct Row {
    std::string_view keys;
    QString shown;
  };
  for (const Row& row : {Row{"cmd-z", "Ctrl+Z"}, Row{"cmd-shift-z", "Ctrl+Shift+Z"}, Row{"f5", "F5"},
                         Row{"alt-left", "Alt+←"}, Row{"cmd-=", "Ctrl+="}, Row{"space", "Space"},
                         Row{"home", "Home"}, Row{"ctrl-enter", "Meta+↩"}, Row{"cmd-k cmd-s", "Ctrl+K, Ctrl+S"}}) {
    EXPECT_EQ(qt::key_equivalent_text(keystrokes(row.keys)), std::optional<QString>(row.shown)) << row.keys;
  }
  EXPECT_EQ(qt::key_equivalent_text({}), std::nullopt);
}

TEST(QtMenuBar, AmpersandsStayLiteralAndTheKeysFollowATab) {
  EXPECT_EQ(qt::menu_item_text("Save & quit", std::nullopt), QString("Save && quit"));
  EXPECT_EQ(qt::menu_item_text("Undo", QString("Ctrl+Z")), QString("Undo\tCtrl+Z"));
  EXPECT_EQ(qt::menu_item_text("Tone: ÄÖ", std::nullopt), QString::fromUtf8("Tone: ÄÖ"));
}

TEST(QtMenuBar, ServicesOnlyWhereThePlatformHasThem) {
  test::Harness make_sure_qt_runs;
  Keymap keymap;
  keymap.add({binding("cmd-g", Go())});
  for (bool with_services : {false, true}) {
    SCOPED_TRACE(with_services);
    QMenuBar bar;
    qt::fill_menu_bar(bar, kMenus, keymap, {.with_services = with_services, .raise = [](const Action&) {}});
    ASSERT_EQ(bar.actions().size(), 1);
    EXPECT_EQ(bar.actions()[0]->text(), QString("File && more"));
    const std::vector<QString> expected =
        with_services ? std::vector<QString>{"Go && see\tCtrl+G", "—", "▸ Services", "—", "✓ Stay", "▸ More"}
                      : std::vector<QString>{"Go && see\tCtrl+G", "—", "✓ Stay", "▸ More"};
    EXPECT_EQ(lines_of(*bar.actions()[0]->menu()), expected);
    for (const QAction* action : bar.findChildren<QAction*>()) EXPECT_TRUE(action->shortcut().isEmpty());
  }
}

class QtMenuBarOnAWindow : public ::testing::Test {
 protected:
  QtMenuBarOnAWindow() { add_key_bindings(*app, {binding("cmd-g", Go())}); }
  ~QtMenuBarOnAWindow() override { QApplication::processEvents(); }

  QMenuBar* bar() const { return widget->menu_bar(); }
  // The bars that deleteLater has not yet removed.
  qsizetype bars_left() const {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return widget->findChildren<QMenuBar*>(Qt::FindDirectChildrenOnly).size();
  }
  QAction* go_item() const { return bar()->actions()[0]->menu()->actions()[0]; }

  int gone = 0;
  int clicked = 0;
  test::QtWindow qt{[this](ViewContext&) {
    return div()
        .id("root")
        .size_full()
        .on_action<Go>([this](const Go&, EventContext&) { ++gone; })
        .child(div().id("corner").w(40).h(20).on_click([this](const ClickEvent&, EventContext&) { ++clicked; }))
        .into_any_element();
  }};
  App* app = qt.app.get();
  Window* window = qt.window;
  WindowHandle handle{window->id()};
  qt::HostWidget* widget = qt.widget;
};

TEST_F(QtMenuBarOnAWindow, TheNamedWindowCarriesTheBarAboveItsContent) {
  set_app_menus(*app, kMenus);
  EXPECT_EQ(bar(), nullptr) << "no window named yet";
  set_menu_bar_window(*app, handle);
  ASSERT_NE(bar(), nullptr);
  EXPECT_GT(bar()->height(), 0);
  EXPECT_EQ(window->viewport_size(), (Size{400, 300.f - static_cast<float>(bar()->height())}));
  EXPECT_EQ(go_item()->text(), QString("Go && see\tCtrl+G"));

  const QMenuBar* first = bar();
  set_app_menus(*app, kMenus);
  EXPECT_NE(bar(), first);
  EXPECT_FALSE(first->isVisible());
  EXPECT_EQ(bars_left(), 1) << "the rebuilt bar replaces the old one";
}

TEST_F(QtMenuBarOnAWindow, PointerPositionsCountFromBelowTheBar) {
  set_menu_bar_window(*app, handle);
  set_app_menus(*app, kMenus);
  app->run_main_queue();
  const int top = bar()->height();
  QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(10, top + 25));
  app->run_main_queue();
  EXPECT_EQ(clicked, 0) << "25 px below the bar is past the 20 px corner";
  QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(10, top + 15));
  app->run_main_queue();
  EXPECT_EQ(clicked, 1);
  EXPECT_EQ(window->frame()->find("corner")->bounds.origin, (Point{0, 0}));
}

TEST_F(QtMenuBarOnAWindow, AnItemRaisesItsActionOnce) {
  set_menu_bar_window(*app, handle);
  set_app_menus(*app, kMenus);
  go_item()->trigger();
  EXPECT_EQ(gone, 1);
}

TEST_F(QtMenuBarOnAWindow, TheKeyReachesTheWindowWithTheBarPresent) {
  set_menu_bar_window(*app, handle);
  set_app_menus(*app, kMenus);
  int keymap_raised = 0;
  const Subscription keys = observe_keystrokes(*app, [&](const KeystrokeEvent& event, ViewContext&) {
    if (event.action && event.action->as<Go>()) ++keymap_raised;
  });
  // A shortcut of the bar would take the key only from the active window.
  widget->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(widget));
  QTest::keyClick(widget, Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(gone, 1);
  EXPECT_EQ(keymap_raised, 1);
}

std::string name_of(const QColor& color) { return color.name(QColor::HexArgb).toStdString(); }

// The surface, text, highlight and highlighted text of `widget`.
std::string colors_of(const QWidget& widget, QPalette::ColorRole surface) {
  const QPalette& p = widget.palette();
  return name_of(p.color(surface)) + " " + name_of(p.color(QPalette::ButtonText)) + " " +
         name_of(p.color(QPalette::Highlight)) + " " + name_of(p.color(QPalette::HighlightedText));
}

// The bar and every menu under it, submenus too: the bar on Window, the menus on Base.
std::vector<std::string> colors_of(const QMenuBar& bar) {
  std::vector<std::string> lines{"bar " + colors_of(bar, QPalette::Window)};
  for (const QMenu* menu : bar.findChildren<QMenu*>()) {
    lines.push_back(menu->title().toStdString() + " " + colors_of(*menu, QPalette::Base));
  }
  return lines;
}

// The same lines in the kit theme's colours of the mode in force.
std::vector<std::string> theme_colors_of_bar(App& app) {
  const auto named = [&](kit::ThemeColor surface) {
    return name_of(qt::to_qcolor(kit::theme_color(app, surface))) + " " +
           name_of(qt::to_qcolor(kit::theme_color(app, kit::ThemeColor::Foreground))) + " " +
           name_of(qt::to_qcolor(kit::theme_color(app, kit::ThemeColor::PrimaryBackground))) + " " +
           name_of(qt::to_qcolor(kit::theme_color(app, kit::ThemeColor::PrimaryForeground)));
  };
  const std::string menu = named(kit::ThemeColor::PopoverBackground);
  return {"bar " + named(kit::ThemeColor::TitleBarBackground), "File && more " + menu, "More " + menu};
}

TEST_F(QtMenuBarOnAWindow, TheBarAndItsMenusTakeTheColoursOfTheThemeInForce) {
  set_menu_bar_window(*app, handle);
  set_app_menus(*app, kMenus);
  const QMenuBar* shown = bar();
  std::vector<std::string> light;
  for (kit::ThemeMode mode : {kit::ThemeMode::Dark, kit::ThemeMode::Light, kit::ThemeMode::Dark}) {
    SCOPED_TRACE(mode == kit::ThemeMode::Dark ? "dark" : "light");
    kit::set_theme_mode(*app, mode);
    ASSERT_EQ(bar(), shown) << "a new mode colours the bar shown, without building another";
    EXPECT_EQ(colors_of(*bar()), theme_colors_of_bar(*app));
    if (mode == kit::ThemeMode::Light) light = colors_of(*bar());
  }
  EXPECT_NE(colors_of(*bar()), light);
  // A bar built later comes in the colours of the mode in force.
  set_app_menus(*app, kMenus);
  ASSERT_NE(bar(), shown);
  EXPECT_EQ(colors_of(*bar()), theme_colors_of_bar(*app));
}

}  // namespace
}  // namespace ui
