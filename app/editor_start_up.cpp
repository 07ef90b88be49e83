/*
 * Turns the running application into the editor in a fixed sequence: key bindings, AI Connect,
 * local models, menus, recovery, the window, and then the globals that later code looks up.
 * `editor_start_up` reaches the screen, menus, models and activation through `StartUpNeighbours`,
 * whose program version is built here. The launch's documents go in through `hand_over`; files
 * requested afterwards arrive through the request loop at `open_requested`, which finds its window
 * and editor in those globals.
 */
#include "app/editor_start_up.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <QGuiApplication>
#include <QScreen>

#include "actions/action_types.h"
#include "ai_connect/session.h"
#include "ai_connect/tool_host.h"
#include "app/ai_identity.h"
#include "app/app_menus.h"
#include "app/editor_window.h"
#include "app/key_bindings.h"
#include "app/quit_guard.h"
#include "app/request_loop.h"
#include "app/shell_app.h"
#include "app/ui_model_host.h"
#include "app/window_appearance.h"
#include "document/journal/gone_instances.h"
#include "shell/current_editor.h"
#include "shell/main_window.h"
#include "shell/settings/settings_window.h"
#include "shell/settings/settings_environment.h"
#include "speech/manager/model_manager.h"
#include "speech/model_environment.h"
#include "ui/input/dispatch.h"
#include "ui/kit/root.h"
#include "ui/menu_bar.h"

namespace sound_app::app {
namespace {

using editor::Editor;
using editor::EditorContext;

// Limits each side on its own, so 1440 by 900 on a 1280 by 1000 screen becomes 1280 by 900.
ui::Size clamped(ui::Size wanted, ui::Size screen) {
  return {std::min(wanted.width, screen.width), std::min(wanted.height, screen.height)};
}

// The AI Connect session, off until the user turns it on, kept for the application's life;
// it turns off when the application quits. Its settings page is the settings window's.
struct AiConnectSession {
  ui::Entity<::shell::ai::Session> session;
};

void install_ai_connect(ui::App& app) {
  ::shell::ai::InstalledAiSession installed =
      ::shell::ai::install_ai_session(app, ai::editor_tool_host(), ::shell::ai::server_identity());
  ::shell::on_app_quit(app, std::move(installed.on_quit));
  app.set_global(AiConnectSession{std::move(installed.session)});
  ui::on_app_action<::shell::AiConnectSettings>(
      app, [](const ::shell::AiConnectSettings&, ui::App& a) {
        ::shell::settings::show_settings({::shell::settings::SettingsPage::Kind::AiConnect, {}}, a);
      });
}

// Opens the documents, the demo session when asked for, and offers what gone instances left;
// the folders' claims are held until that question is settled.
void hand_over(Editor& editor, EditorContext& cx, const std::vector<std::filesystem::path>& documents,
               bool open_demo, document::GoneInstances gone) {
  for (const auto& path : documents) editor.open_path(path, std::nullopt, cx);
  if (open_demo) editor.open_demo(cx);
  if (gone.entries.empty()) return;
  // Shared ownership lets every copy of the callback clear the same locks; until it runs or is
  // destroyed, the claims stay held.
  auto claims = std::make_shared<std::vector<document::InstanceLock>>(std::move(gone.claims));
  editor.offer_recovery(std::move(gone.entries), shell::app().display_name, [claims] { claims->clear(); }, cx);
}

void open_requested(OpenRequest paths, ui::App& app) {
  // Requests that come while quitting, or with no main window or live editor, are dropped without
  // a message.
  if (app.is_quitting() || !app.has_global<shell::MainWindow>()) return;
  const auto window = app.global<shell::MainWindow>().window;
  const auto editor = shell::current_editor(app);
  if (!window || !editor) return;
  (void)app.update_window(*window, [&](ui::Window&, ui::App& updating) {
    editor->update(updating, [&](Editor& e, EditorContext& cx) {
      for (const auto& path : paths) e.open_path(path, std::nullopt, cx);
    });
  });
}

}  // namespace

ui::WindowOptions first_window_options(ui::Size screen) {
  ui::WindowOptions options;
  options.size = clamped(kFirstWindowSize, screen);
  // The minimum is limited by the same screen, so it never exceeds the size: on 900 by 600 both
  // become 900 by 600.
  options.min_size = clamped(kFirstWindowMinimum, screen);
  options.centered = true;
  options.title = std::string(shell::app().display_name);
  options.transparent_title_bar = true;
  options.window_buttons_position = ui::Point{18, 17};
  return options;
}

StartUpNeighbours program_start_up_neighbours() {
  return StartUpNeighbours{
      .primary_screen =
          [] {
            const QScreen* screen = QGuiApplication::primaryScreen();
            // With no screen to measure, the wanted size stands in for it, so limiting changes
            // neither the size nor the minimum.
            if (screen == nullptr) return kFirstWindowSize;
            const QSize available = screen->availableSize();
            return ui::Size{static_cast<float>(available.width()), static_cast<float>(available.height())};
          },
      .build_menus = build_app_menus,
      .register_local_models =
          [](ui::App& app) {
            const shell::App& descriptor = shell::app();
            ml::install_model_environment(
                ml::app_model_environment(std::string(descriptor.bundle_id), std::string(descriptor.product_id)));
            ml::ModelManager& models = ml::ModelManager::global(ui_model_host());
            models.register_local_models();
            // The settings window reads the manager from here, so that its renders never call
            // `global`, which tells every window.
            if (app.has_global<shell::settings::SettingsEnvironment>()) {
              app.global<shell::settings::SettingsEnvironment>().models = &models;
            }
          },
      .activate =
          [](ui::App& app, ui::WindowHandle handle) {
            if (ui::Window* window = app.find_window(handle.id)) window->activate();
          },
  };
}

void editor_start_up(EditorStartUp start, ui::App& app, const StartUpNeighbours& neighbours) {
  register_editor_key_bindings(app);
  // Tab and Shift+Tab bring the focus into a window where nothing has it.
  ui::add_key_bindings(app, ui::kit::root_key_bindings());
  install_ai_connect(app);
  // Has to run before the window opens, since `open_editor_window` copies the manager pointer from
  // the settings environment into the editor's services.
  neighbours.register_local_models(app);
  neighbours.build_menus(app);
  // Collected before the editor exists and before the launch's documents open; the result is held
  // here until `hand_over` takes it.
  document::GoneInstances gone = document::start_recovery(shell::data_folder());

  auto opened = open_editor_window(app, first_window_options(neighbours.primary_screen()), std::move(start.recent),
                                   neighbours.build_menus);
  // Without a window there is no editor to hand over to, so the launch ends; the claims in `gone`
  // go out of scope with it.
  if (!opened) {
    app.quit();
    return;
  }
  // `open_requested` reads this global and drops requests without it, so it is set before the
  // request loop starts.
  app.set_global(shell::MainWindow{opened->window});
  reread_appearance_later(app, opened->window);
  ui::set_menu_bar_window(app, opened->window);
  app.set_global(shell::CurrentEditor{opened->editor.downgrade()});
  // Captures a weak handle, so waiting for the quit does not keep a closed editor alive.
  shell::on_app_quit(app, [weak = opened->editor.downgrade()](ui::App& quitting) {
    (void)editor::keep_work_for_recovery(quitting, &weak);
  });

  (void)app.update_window(opened->window, [&](ui::Window&, ui::App& updating) {
    // Locals are captured by reference and `gone` is moved out, so this must run once, before the
    // function returns.
    opened->editor.update(updating, [&](Editor& e, EditorContext& cx) {
      hand_over(e, cx, start.documents, start.open_demo, std::move(gone));
    });
  });
  // Started after the hand-over, so the launch's own documents reach the editor before those
  // requested later.
  start_request_loop<OpenRequest>(app, std::move(start.open_requests), open_requested);
  neighbours.activate(app, opened->window);
}

}  // namespace sound_app::app
