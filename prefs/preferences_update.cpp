/*
 * Carries out changes to the preferences. The edit helpers copy the current values, let the caller
 * change the copy and pass the old and new objects to Preferences::update, which compares them,
 * saves, installs the new object and applies the differences. The effective reduce-motion state is
 * worked out separately, since the system can ask for it too.
 */
#include "prefs/preferences_update.h"

#include "texts/language.h"
#include "ui/app.h"
#include "ui/kit/animation.h"
#include "ui/services/system_services.h"
#include "widgets/appearance.h"
#include "widgets/mode.h"

namespace shell::prefs {

namespace {

// The old object of an application-field setter: the installed one when it is
// an application record, else one holding the defaults.
std::shared_ptr<const AppPreferences> installed_record(ui::App& app) {
  std::shared_ptr<const AppPreferences> installed = installed_preferences(app);
  if (std::holds_alternative<const Preferences*>(installed->as_any())) {
    return installed;
  }
  // Objects of different kinds do not compare equal, so a full record is compared with a default
  // one. With none installed, an edit that leaves the defaults as they are changes nothing.
  return share(Preferences{});
}

bool preference_reduces_motion(ui::App& app) {
  return app.has_global<PreferencesGlobal>() && app.global<PreferencesGlobal>().object &&
         app.global<PreferencesGlobal>().object->shell_settings().reduce_motion;
}

}  // namespace

void Preferences::update(const std::shared_ptr<const AppPreferences>& old,
                         const std::shared_ptr<const AppPreferences>& next, ui::App& app) {
  if (next->equals(*old)) {
    return;
  }
  const ShellSettings before = old->shell_settings();
  const ShellSettings after = next->shell_settings();
  l10n::update_language_preference(language_byte(before.language), language_byte(after.language));
  next->save(app);
  // Must come before reduce_motion_enabled below, which reads the preference from this global and
  // would otherwise see the old value.
  app.set_global(PreferencesGlobal{next});
  if (after.appearance != before.appearance) {
    ui::set_appearance(static_cast<std::uint8_t>(after.appearance), app);
  }
  if (after.mode != before.mode) {
    ui::set_mode(static_cast<std::uint8_t>(after.mode), app);
  }
  if (after.reduce_motion != before.reduce_motion) {
    reduce_motion_enabled(app);
  }
  app.refresh_windows();
}

void Preferences::set_mode(Mode mode, ui::App& app) {
  update_shell_settings(app, [mode](ShellSettings& settings) { settings.mode = mode; });
}

void update_shell_settings(ui::App& app, const std::function<void(ShellSettings&)>& edit) {
  // This shared pointer keeps the old object alive while update replaces it in the global.
  const std::shared_ptr<const AppPreferences> installed = installed_preferences(app);
  ShellSettings settings = installed->shell_settings();
  edit(settings);
  // with_shell_settings keeps the object's kind, so editing the shell settings of a full record
  // leaves its other fields untouched.
  Preferences::update(installed, installed->with_shell_settings(settings), app);
}

void update_preferences(ui::App& app, const std::function<void(Preferences&)>& edit) {
  Preferences record = Preferences::current(app);
  edit(record);
  Preferences::update(installed_record(app), share(std::move(record)), app);
}

void reduce_motion_enabled(ui::App& app) {
  // Either source is enough: with the preference off, a request from the system still reduces
  // motion. The services are asked only when they exist.
  const bool reduce = preference_reduces_motion(app) ||
                      (ui::has_system_services(app) && ui::system_services(app).reduce_motion_requested());
  ui::kit::set_reduce_motion(app, reduce);
}

// Publishes reading and updating as two functions that capture nothing. Both look up the installed
// object at the time of the call, so they see later changes.
void install_preferences_access(ui::App& app) {
  app.set_global(PreferencesAccess{
      .read = [](ui::App& on) { return Preferences::current(on); },
      .update =
          [](Preferences next, ui::App& on) {
            Preferences::update(installed_record(on), share(std::move(next)), on);
          },
  });
}

}  // namespace shell::prefs
