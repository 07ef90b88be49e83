#include "app/ui_model_host.h"

#include <utility>

#include "ui/services/panels.h"
#include "ui/window.h"
#include "widgets/toast.h"

namespace sound_app::app {

void UiModelHost::post(std::function<void()> work) {
  if (auto app = app_.upgrade()) (*app)->post([work = std::move(work)](ui::App&) { work(); });
}

void UiModelHost::run_in_background(std::function<void()> work) {
  auto app = app_.upgrade();
  if (!app) return;
  ui::App* live = *app;
  live->run_background([work = std::move(work), live] {
    work();
    live->background_done();
  });
}

void UiModelHost::redraw_all_windows() {
  if (auto app = app_.upgrade()) (*app)->refresh_windows();
}

// The model rows read the manager while they draw, so drawing again tells them.
void UiModelHost::notify_manager_observers() { redraw_all_windows(); }

void UiModelHost::show_notice(const ml::Notice& notice) {
  if (auto app = app_.upgrade()) ui::show_toast(ui::Toast{.message = notice.message, .action = std::nullopt, .is_error = notice.error}, **app);
}

bool UiModelHost::window_is_open(ml::WindowHandle window) const {
  auto app = app_.upgrade();
  return app && (*app)->find_window(window) != nullptr;
}

void UiModelHost::prompt(ml::WindowHandle window, const ml::Prompt& prompt,
                         std::function<void(std::optional<std::size_t>)> answered) {
  auto app = app_.upgrade();
  if (!app) return;
  ui::Window* shown = (*app)->find_window(window);
  if (shown == nullptr) {
    (*app)->post([answered = std::move(answered)](ui::App&) { answered(std::nullopt); });
    return;
  }
  ui::Prompt question{.level = ui::PromptLevel::Info, .message = prompt.title, .detail = prompt.detail, .buttons = {}};
  for (const std::string& answer : prompt.answers) question.buttons.push_back({.label = answer});
  ui::panels(**app).prompt(*shown, std::move(question), std::move(answered));
}

ml::ModelHost& ui_model_host(ui::App& app) {
  static UiModelHost host(app);
  return host;
}

}  // namespace sound_app::app
