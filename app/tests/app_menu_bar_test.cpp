#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPalette>
#include <QTest>
#include <string>

#include "actions/action_types.h"
#include "actions/key_contexts.h"
#include "app/app_menus.h"
#include "app/key_bindings.h"
#include "app/orvandel_app.h"
#include "app/shell_app.h"
#include "app/window_appearance.h"
#include "prefs/preferences.h"
#include "texts/language.h"
#include "ui/element.h"
#include "ui/input/dispatch.h"
#include "ui/menu_bar.h"
#include "ui/tests/qt_window.h"
#include "widgets/appearance.h"
#include "widgets/kbd.h"

namespace sound_app::app {
namespace {

// The editor's window as far as keys and menus go: its key context on a root filling it.
class AppMenuBar : public ::testing::Test {
 protected:
  AppMenuBar() {
    shell::set_app(orvandel_app());
    l10n::ui_language = 0;
    ui::components::kbd::use_language_key_names();  // as the launch does
    register_editor_key_bindings(app);
    ui::set_menu_bar_window(app, ui::WindowHandle{qt.window->id()});
    build_app_menus(app);
  }

  // The native bar's item at `index` of the menu titled `menu`.
  QAction* item(const QString& menu, qsizetype index) const {
    for (QAction* top : qt.widget->menu_bar()->actions()) {
      if (top->text() == menu) return top->menu()->actions().at(index);
    }
    ADD_FAILURE() << "no menu " << menu.toStdString();
    return nullptr;
  }

  // The bar's background, then the File menu's.
  std::string colors() const {
    const QMenuBar* bar = qt.widget->menu_bar();
    return bar->palette().color(QPalette::Window).name().toStdString() + " " +
           bar->actions().at(1)->menu()->palette().color(QPalette::Base).name().toStdString();
  }

  ui::test::QtWindow qt{[](ui::ViewContext&) {
    return ui::div().id("editor").key_context(std::string(actions::kSoundEditorContext)).size_full().into_any_element();
  }};
  ui::App& app = *qt.app;
};

TEST_F(AppMenuBar, CtrlZRaisesUndoOnceWithTheBarPresent) {
  int undone = 0;
  ui::on_app_action<sound::Undo>(app, [&](const sound::Undo&, ui::App&) { ++undone; });
  // The key must reach the window's keymap, not a shortcut of the bar.
  std::vector<std::string> raised_by_keys;
  const ui::Subscription keys = ui::observe_keystrokes(app, [&](const ui::KeystrokeEvent& event, ui::ViewContext&) {
    if (event.action) raised_by_keys.emplace_back(event.action->name());
  });
  EXPECT_EQ(item("Edit", 0)->text(), QString("Undo\tCtrl+Z"));
  // A shortcut of the bar would take the key only from the active window.
  qt.widget->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(qt.widget));
  QTest::keyClick(qt.widget, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(undone, 1);
  EXPECT_EQ(raised_by_keys, std::vector<std::string>{"sound::Undo"});
  item("Edit", 0)->trigger();
  EXPECT_EQ(undone, 2);
}

TEST_F(AppMenuBar, ToggleSnapFlipsItsTickAtOnce) {
  // The editor's body: store the flipped preference, then rebuild the bar.
  ui::on_app_action<sound::ToggleSnap>(app, [](const sound::ToggleSnap&, ui::App& a) {
    shell::prefs::Preferences flipped = shell::prefs::Preferences::current(a);
    flipped.snap = !flipped.snap;
    a.set_global(shell::prefs::PreferencesGlobal{shell::prefs::share(flipped)});
    build_app_menus(a);
  });
  ASSERT_EQ(item("Multitrack", 4)->text(), QString("Snap"));
  EXPECT_TRUE(item("Multitrack", 4)->isChecked());
  item("Multitrack", 4)->trigger();
  EXPECT_FALSE(item("Multitrack", 4)->isChecked());
  item("Multitrack", 4)->trigger();
  EXPECT_TRUE(item("Multitrack", 4)->isChecked());
}

TEST_F(AppMenuBar, ARebuildAfterALanguageChangeRetitlesTheBarAndItsKeys) {
  l10n::ui_language = static_cast<std::uint8_t>(l10n::Language::de);
  build_app_menus(app);
  l10n::ui_language = 0;
  EXPECT_EQ(qt.widget->menu_bar()->actions().at(1)->text(), QString("Datei"));
  EXPECT_EQ(item("Datei", 7)->text(), QString("Speichern\tStrg+S"));
  EXPECT_EQ(item("Datei", 8)->text(), QString("Speichern unter…\tStrg+Umschalt+S"));
  EXPECT_EQ(item("Wiedergabe", 0)->text(), QString("Wiedergabe\tLeertaste"));
}

// The program's title bar and popover colours, as the bar and its File menu show them.
constexpr std::string_view kDark = "#2a2a2d #28282b";
constexpr std::string_view kLight = "#f4f4f5 #ffffff";

TEST_F(AppMenuBar, TheSettingRecoloursTheBarShown) {
  const QMenuBar* shown = qt.widget->menu_bar();
  struct Row {
    std::uint8_t setting;
    std::string_view colors;
  };
  for (const Row& row : {Row{2, kDark}, Row{1, kLight}, Row{2, kDark}, Row{0, kLight}}) {
    SCOPED_TRACE(static_cast<int>(row.setting));
    ui::set_appearance(row.setting, app);
    EXPECT_EQ(qt.widget->menu_bar(), shown);
    EXPECT_EQ(colors(), row.colors);
  }
}

// The system's scheme reaches the window as a new application palette, in posted events.
class SystemPalette {
 public:
  SystemPalette() = default;
  SystemPalette(const SystemPalette&) = delete;
  SystemPalette& operator=(const SystemPalette&) = delete;
  ~SystemPalette() { turn_back(); }
  void turn_dark() { set(QPalette(QColor(0x20, 0x20, 0x22))); }
  void turn_back() { set(kept_); }

 private:
  static void set(const QPalette& palette) {
    QApplication::setPalette(palette);
    QApplication::processEvents();
  }
  QPalette kept_ = QApplication::palette();
};

TEST_F(AppMenuBar, TheBarTurnsWithTheSystemOnlyWhileTheSettingFollowsIt) {
  // As the editor's window follows its appearance.
  follow_window_appearance(app, ui::WindowHandle{qt.window->id()});
  struct Row {
    std::uint8_t setting;
    std::string_view when_dark;
  };
  for (const Row& row : {Row{0, kDark}, Row{1, kLight}, Row{2, kDark}}) {
    SCOPED_TRACE(static_cast<int>(row.setting));
    ui::set_appearance(row.setting, app);
    const std::string before = colors();
    SystemPalette system;
    system.turn_dark();
    EXPECT_EQ(colors(), row.when_dark);
    system.turn_back();
    EXPECT_EQ(colors(), before);
  }
}

}  // namespace
}  // namespace sound_app::app
