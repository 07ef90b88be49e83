/*
 * Passes the model manager's requests on to whichever app is running. The host keeps no state:
 * apart from post, which goes straight to the main thread's queue, the methods look the app up
 * afresh or rely on one that does, and without an app they do nothing or report no open window.
 */
#include "app/ui_model_host.h"

#include <utility>

#include "ui/app.h"
#include "ui/main_thread.h"
#include "ui/services/panels.h"
#include "ui/window.h"
#include "widgets/toast.h"

namespace sound_app::app {

void UiModelHost::post(std::function<void()> work) { ui::post_to_main_thread(std::move(work)); }

void UiModelHost::run_in_background(std::function<void()> work) {
  ui::App* app = ui::running_app();
  if (app == nullptr) return;
  // The app waits for its background work before it goes.
  app->run_background([work = std::move(work), app] {
    // The work comes first: background_done tells the app that this job has ended, and the app
    // pointer held here is good only while the app still waits for it.
    work();
    app->background_done();
  });
}

void UiModelHost::redraw_all_windows() {
  if (ui::App* app = ui::running_app()) app->refresh_windows();
}

// The model rows read the manager while they draw, so drawing again tells them.
void UiModelHost::notify_manager_observers() { redraw_all_windows(); }

void UiModelHost::show_notice(const ml::Notice& notice) {
  if (ui::App* app = ui::running_app()) {
    ui::show_toast(ui::Toast{.message = notice.message, .action = std::nullopt, .is_error = notice.error}, *app);
  }
}

bool UiModelHost::window_is_open(ml::WindowHandle window) const {
  const ui::App* app = ui::running_app();
  return app != nullptr && app->find_window(window) != nullptr;
}

// Without an app `answered` is dropped uncalled. With an app but no such window it gets nullopt
// through the app's queue, so a caller never sees the answer before this call has returned.
void UiModelHost::prompt(ml::WindowHandle window, const ml::Prompt& prompt,
                         std::function<void(std::optional<std::size_t>)> answered) {
  ui::App* app = ui::running_app();
  if (app == nullptr) return;
  ui::Window* shown = app->find_window(window);
  if (shown == nullptr) {
    app->post([answered = std::move(answered)](ui::App&) { answered(std::nullopt); });
    return;
  }
  ui::Prompt question{.level = ui::PromptLevel::Info, .message = prompt.title, .detail = prompt.detail, .buttons = {}};
  for (const std::string& answer : prompt.answers) question.buttons.push_back({.label = answer});
  ui::panels(*app).prompt(*shown, std::move(question), std::move(answered));
}

ml::ModelHost& ui_model_host() {
  static UiModelHost host;
  return host;
}

}  // namespace sound_app::app
