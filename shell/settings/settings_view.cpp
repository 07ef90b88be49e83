/*
 * Turns control events into preference updates or into calls on the application around the window.
 * The setters only write a field of the record they are given; the apply functions run them inside
 * an update, which is what makes the change take effect. The host and folder handlers look up
 * their global at call time and return quietly when it is absent.
 */
#include "shell/settings/settings_view.h"

#include <filesystem>
#include <system_error>

#include "actions/action_types.h"
#include "prefs/preferences_update.h"
#include "shell/settings/settings_environment.h"
#include "ui/input/dispatch.h"
#include "ui/services/system_services.h"
#include "shell/app_host.h"
#include "ui/app.h"
#include "ui/view_context.h"
#include "ui/window.h"

namespace shell::settings_view {

void apply_setting(Setter setter, bool on, ui::App& app) {
  prefs::update_preferences(app, [&](prefs::Preferences& copy) { setter(copy, on ? 1 : 0); });
}

void set_check_updates(prefs::ShellSettings& settings, bool on) { settings.check_updates = on; }
void set_show_guides(prefs::ShellSettings& settings, bool on) { settings.show_guides = on; }
void set_reduce_motion(prefs::ShellSettings& settings, bool on) { settings.reduce_motion = on; }

// The range check comes before the cast, so no number outside the languages becomes a `Language`.
// With 255 the field is cleared, and an unset language is how following the system is stored.
void set_language(prefs::ShellSettings& settings, std::uint64_t language) {
  if (language < l10n::language_count) {
    settings.language = static_cast<prefs::Language>(language);
  } else {
    settings.language.reset();
  }
}

// Only 1 selects the last document; any other number falls back to the start screen.
void set_on_launch(prefs::ShellSettings& settings, std::uint64_t on_launch) {
  settings.on_launch = on_launch == 1 ? prefs::OnLaunch::LastDocument : prefs::OnLaunch::StartScreen;
}

void set_recent_limit(prefs::ShellSettings& settings, std::uint64_t limit) { settings.recent_limit = limit; }

void apply_shell_setting(ShellSwitchSetter setter, bool on, ui::App& app) {
  prefs::update_shell_settings(app, [&](prefs::ShellSettings& settings) { setter(settings, on); });
}

void apply_shell_choice(ShellChoiceSetter setter, std::uint64_t value, ui::App& app) {
  prefs::update_shell_settings(app, [&](prefs::ShellSettings& settings) { setter(settings, value); });
}

// The index is cast unchecked, so callers must pass numbers in the order of `prefs::Appearance`.
void choose_appearance(std::uint8_t index, ui::App& app) {
  prefs::update_shell_settings(app, [&](prefs::ShellSettings& settings) {
    settings.appearance = static_cast<prefs::Appearance>(index);
  });
}

void set_mode_segment(std::size_t index, ui::App& app) {
  prefs::update_shell_settings(app, [&](prefs::ShellSettings& settings) {
    settings.mode = index == 1 ? prefs::Mode::Advanced : prefs::Mode::Simple;
  });
}

void replay_welcome(ui::App& app) {
  prefs::update_shell_settings(app, [](prefs::ShellSettings& settings) { settings.welcomed = false; });
}

void clear_recent_list(ui::App& app) {
  if (app.has_global<AppHostGlobal>() && app.global<AppHostGlobal>().host) {
    app.global<AppHostGlobal>().host->clear_recent_documents(app);
  }
}

void open_logs_folder(ui::App& app) {
  if (!app.has_global<settings::SettingsEnvironment>() || !app.global<settings::SettingsEnvironment>().logs_folder) return;
  const std::optional<std::filesystem::path> folder = app.global<settings::SettingsEnvironment>().logs_folder();
  if (!folder) return;
  std::error_code ignored;
  // The folder is made first so that the file manager has something to open. Errors go to
  // `ignored` instead of being thrown, and opening is still tried after a failure. `replace` also
  // strips group and other access from a folder that already existed.
  std::filesystem::create_directories(*folder, ignored);
  std::filesystem::permissions(*folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                               ignored);
  if (ui::has_system_services(app)) ui::system_services(app).open_folder(*folder);
}

void check_now(ui::ViewContext& cx) { ui::dispatch_action(cx.window(), cx.app(), ::shell::CheckForUpdates{}); }

void close_window(ui::ViewContext& cx) {
  // The deferred call keeps the window's handle, not a reference, and looks it up again because
  // the window may be gone by the time it runs.
  cx.app().defer([window = cx.window().handle()](ui::App& app) {
    if (ui::Window* found = app.find_window(window.id)) found->close();
  });
}

}  // namespace shell::settings_view
