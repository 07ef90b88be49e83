/*
 * Checks the functions that write one on/off preference, first on a bare record and then along the
 * whole path of a changed setting. In the second test apply_setting changes the application's
 * record, the saver writes it to a temporary folder and an observer rebuilds the menus. The saver
 * and the observer must be in place before the first change, or it would reach neither the file
 * nor the menu bar.
 */
#include "app/preference_setters.h"

#include <gtest/gtest.h>

#include "app/app_menus.h"
#include "app/orvandel_app.h"
#include "app/shell_app.h"
#include "base/testing/temp_folder.h"
#include "prefs/preferences_saver.h"
#include "shell/settings/settings_view.h"
#include "ui/menu_bar.h"
#include "ui/test/harness.h"

namespace sound_app::app {
namespace {

using shell::prefs::Preferences;

TEST(PreferenceSetters, EachStoresItsByteInItsOwnField) {
  struct Row {
    std::string name;
    shell::settings_view::Setter setter;
    bool Preferences::* field;
  };
  for (const Row& row : {Row{"advanced", set_advanced, &Preferences::advanced},
                         Row{"monitor", set_monitor, &Preferences::monitor}, Row{"snap", set_snap, &Preferences::snap},
                         Row{"ripple", set_ripple, &Preferences::ripple},
                         Row{"backup", set_backup_on_save, &Preferences::backup_on_save}}) {
    SCOPED_TRACE(row.name);
    // Both values are needed because one of them equals the field's default: snap starts on, so
    // only the 0 shows that its setter stores anything.
    for (const std::uint8_t on : {1, 0}) {
      Preferences expected;
      expected.*row.field = on == 1;
      Preferences edited;
      row.setter(edited, on);
      // Whole records are compared, so a setter that also touched a second field would fail.
      EXPECT_EQ(edited, expected);
    }
  }
}

TEST(PreferenceSetters, SwitchesReachPreferencesJsonAndTheMenuBar) {
  base::testing::TempFolder data_folder;
  ui::test::Harness h;
  shell::set_app(orvandel_app());
  shell::prefs::install_preferences_saver(h.app(), shell::prefs::preferences_file_sink(data_folder.path(), false));
  h.app().observe_global<shell::prefs::PreferencesGlobal>([](ui::App& app) {
    build_app_menus(app);
    return true;
  }).detach();

  // No preferences installed: the default record, snap on, is the starting point.
  shell::settings_view::apply_setting(set_snap, false, h.app());
  shell::settings_view::apply_setting(set_backup_on_save, true, h.app());
  h.run_until_idle();
  // Writes out what the saver may still hold back, so that the file can be read straight away.
  shell::prefs::flush_preferences_saves(h.app());

  const auto read_back = Preferences::from_json(base::testing::read_file_text(data_folder.path() / "preferences.json"));
  ASSERT_TRUE(read_back.has_value());
  Preferences expected;
  expected.snap = false;
  expected.backup_on_save = true;
  EXPECT_EQ(*read_back, expected);
  EXPECT_EQ(Preferences::current(h.app()), expected);

  const auto& multitrack = ui::app_menus(h.app()).at(4);
  // The item is found by position, and the title check stops the test if the menu was reordered,
  // before the mark of some other item is read.
  ASSERT_EQ(multitrack.items.at(4).title, "Snap");
  EXPECT_FALSE(multitrack.items.at(4).checked);
}

}  // namespace
}  // namespace sound_app::app
