/*
 * Brings the application up on a ui::App: it waits for the loaded start-up state, fills the app's
 * globals from it, registers the key bindings and commands, and finally hands over to the editor's
 * start-up. Steps owned by other subsystems go through LaunchNeighbours, whose real versions are
 * put together here, so that a caller of run can pass others. The Quit command and the quit
 * request loop both end in the host's handle_quit_request. The descriptor is read throughout, so
 * set_app has to come first.
 */
#include "app/shell_run.h"

#include <memory>
#include <string>
#include <utility>

#include "actions/action_types.h"
#include "app/key_bindings.h"
#include "app/orvandel_host.h"
#include "app/quit_guard.h"
#include "app/qt_quit_guard.h"
#include "app/request_loop.h"
#include "app/shell_app.h"
#include "app/update_settings.h"
#include "base/log.h"
#include "platform/app_hiding.h"
#include "prefs/preferences_saver.h"
#include "prefs/preferences_update.h"
#include "shell/home/sample.h"
#include "shell/learn/learned_guides.h"
#include "shell/main_window.h"
#include "shell/settings/about_dialog.h"
#include "shell/settings/settings_environment.h"
#include "shell/settings/settings_window.h"
#include "shell/update/update_config.h"
#include "shell/update/updates.h"
#include "texts/language.h"
#include "ui/input/dispatch.h"
#include "ui/window.h"
#include "widgets/appearance.h"
#include "widgets/kbd.h"
#include "widgets/logo/logo_source.h"
#include "widgets/mode.h"

namespace shell {
namespace {

using sound_app::app::QuitRequest;

std::shared_ptr<const update::UpdateEnvironment> program_update_environment() {
  auto environment = std::make_shared<update::UpdateEnvironment>();
  const App& descriptor = app();
  environment->display_name = std::string(descriptor.display_name);
  environment->product_id = std::string(descriptor.product_id);
  environment->update_file_prefix = std::string(descriptor.update_file_prefix);
  // The feed address is asked for on each call and not kept as a string, unlike the names above,
  // which are copied once.
  environment->update_feed = [] { return app().update_feed(); };
  environment->key_list = sound_app::app::update_key_list_setting;
  environment->signing_context = sound_app::app::update_context_setting();
  environment->data_folder = data_folder();
  return environment;
}

// What the settings window shows of this build: its name, the support address, the logs
// folder, whether it checks for updates and where the assistants are set up.
settings::SettingsEnvironment program_settings_environment() {
  // The logs folder is a function evaluated when it is needed, while checks_updates is settled
  // here: it is true when the update keys of a freshly built environment parse.
  return {.display_name = std::string(app().display_name),
          .support_address = ORV_SUPPORT_EMAIL,
          .logs_folder = [] { return logs_folder(); },
          .checks_updates = update::parse_update_keys(*program_update_environment()).has_value(),
          .assistant_setup = std::make_shared<const ai::page::SetupPageEnvironment>(
              ai::page::system_setup_environment(app().name, std::string(app().display_name))),
          .project_host_prefixes = {ORV_CODE_HOST, ORV_MODEL_HOST}};
}

void hide(platform::HideRequest request, ui::App& app) {
  // Only MinimiseOwnWindows leaves work for this function; for any other effect it returns without
  // touching a window.
  if (platform::hide_effect(request) != platform::HideEffect::MinimiseOwnWindows) return;
  for (const ui::WindowHandle& handle : app.windows()) {
    // A handle whose window can no longer be found is skipped.
    if (ui::Window* window = app.find_window(handle.id)) window->minimize();
  }
}

// The About dialog over the main window, else over the first window open.
void open_about(ui::App& app) {
  // The fallback to the first open window applies when there is no main window to use. With no
  // window open at all, the command does nothing.
  std::optional<ui::WindowHandle> over;
  if (app.has_global<MainWindow>()) over = app.global<MainWindow>().window;
  if (!over && !app.windows().empty()) over = app.windows().front();
  if (ui::Window* window = over ? app.find_window(over->id) : nullptr) {
    settings::open_about_dialog(*window, std::string(shell::app().display_name));
  }
}

// The application-wide commands the launch owns, in their order.
void register_app_handlers(ui::App& app) {
  ui::on_app_action<::shell::Quit>(app, [](const ::shell::Quit&, ui::App& a) {
    // Deferred, so that the host handles the quit after this command's own handler has returned
    // and not from inside it.
    a.defer([](ui::App& later) { later.global<AppHostGlobal>().host->handle_quit_request(later); });
  });
  ui::on_app_action<::shell::OpenSettings>(
      app, [](const ::shell::OpenSettings&, ui::App& a) { settings::open_settings_window(a); });
  ui::on_app_action<::shell::CheckForUpdates>(
      app, [](const ::shell::CheckForUpdates&, ui::App& a) { update::on_check_for_updates(a); });
  ui::on_app_action<::shell::Hide>(app, [](const ::shell::Hide&, ui::App& a) { hide(platform::HideRequest::HideThis, a); });
  ui::on_app_action<::shell::HideOthers>(
      app, [](const ::shell::HideOthers&, ui::App& a) { hide(platform::HideRequest::HideOthers, a); });
  ui::on_app_action<::shell::ShowAll>(app, [](const ::shell::ShowAll&, ui::App& a) { hide(platform::HideRequest::ShowAll, a); });
  ui::on_app_action<::shell::About>(app, [](const ::shell::About&, ui::App& a) { open_about(a); });
}

}  // namespace

LaunchNeighbours program_launch_neighbours() {
  return LaunchNeighbours{
      .install_quit_guard = [](ui::App& app) { quit_guard::install(app); },
      .initialize_kit = [](ui::App&) {},
      .keep_brand_logo = [](std::string_view svg) { (void)ui::logo::set_logo_source(std::string(svg)); },
      .set_up_updates =
          [](ui::App& app) {
            // Setting up and stopping are paired here, so a check still under way is told to stop
            // when the app quits.
            update::set_up_updates(app, program_update_environment());
            on_app_quit(app, update::stop_update_check);
          },
      .editor_start_up =
          [](sound_app::app::EditorStartUp start, ui::App& app) {
            sound_app::app::editor_start_up(std::move(start), app, sound_app::app::program_start_up_neighbours());
          },
  };
}

void run(sound_app::app::StartupHandover handover, ui::App& app, const LaunchNeighbours& neighbours) {
  // join waits for the loader to finish. On failure the app is told to quit before any global is
  // set, and nothing below runs.
  auto loaded = handover.loader.join();
  if (!loaded) {
    ORV_LOG_ERROR("shell::run", "startup failed");
    app.quit();
    return;
  }
  prefs::StartupState state = *std::move(loaded);
  // A reference into `state`, which therefore has to stay alive to the end of run. The move
  // further down takes only the recent list out of it, so the preferences stay valid.
  const prefs::Preferences& preferences = state.preferences;

  auto host = sound_app::app::make_orvandel_host();
  // The host is stored before either quit route is set up, because both handlers look it up in the
  // app's globals.
  app.set_global(AppHostGlobal{host});
  // The sender is in place before the guard is installed, so that a quit caught by the guard
  // already has a channel to go into. The loop started next reads the other end.
  quit_guard::set_quit_request_sender(handover.quit_sender);
  neighbours.install_quit_guard(app);
  sound_app::app::start_request_loop<QuitRequest>(
      app, std::move(handover.quit_receiver),
      [](QuitRequest, ui::App& a) { a.global<AppHostGlobal>().host->handle_quit_request(a); });
  neighbours.initialize_kit(app);
  neighbours.keep_brand_logo(shell::app().icon_svg);
  prefs::install_preferences_access(app);
  // The language is applied ahead of the key names, the key bindings and the editor's start-up, so
  // that whatever they build finds it already chosen.
  l10n::apply_language_preference(prefs::language_byte(preferences.language));
  ui::components::kbd::use_language_key_names();
  // The advanced preference is a yes or no, while the mode is a number: 1 for advanced, 0
  // otherwise.
  ui::set_mode(preferences.advanced ? 1 : 0, app);
  app.set_global(prefs::PreferencesGlobal{prefs::share(preferences)});
  app.set_global(learn::LearnedGuidesGlobal{std::make_shared<learn::LearnedGuides>(data_folder())});
  app.set_global(home::SamplesFolderGlobal{data_folder()});
  prefs::install_preferences_saver(app, prefs::preferences_file_sink(data_folder(), state.preferences_unread));
  const std::string theme_name(shell::app().display_name);
  ui::install_app_themes(app, theme_name, theme_name);
  ui::set_appearance(static_cast<std::uint8_t>(preferences.appearance), app);
  if (host->home_content().reduce_motion_applies()) prefs::reduce_motion_enabled(app);
  sound_app::app::register_app_key_bindings(app);
  neighbours.set_up_updates(app);
  app.set_global(program_settings_environment());
  register_app_handlers(app);
  // The returned subscription is not kept anywhere, so it is detached to let the handler go on
  // working after run has returned.
  app.on_window_closed([](ui::WindowId, ui::App& a) { on_window_closed(a); }).detach();
  // This comes last because the editor's start-up may rely on what was set above: globals, themes,
  // key bindings and command handlers. The receiver and the document list are moved out of the
  // handover, which must not be used for them again.
  neighbours.editor_start_up(
      sound_app::app::EditorStartUp{
          .preferences = preferences,
          .recent = std::move(state.recent),
          .window = state.window,
          .documents = std::move(handover.documents),
          .open_requests = std::move(handover.open_receiver),
          .open_demo = handover.open_demo,
      },
      app);
}

}  // namespace shell
