#pragma once

// The model manager's host on the user-interface layer: the app's main queue and background
// executor, its windows, the notice and the window prompts.

#include "speech/manager/model_host.h"
#include "ui/app.h"

namespace sound_app::app {

class UiModelHost final : public ml::ModelHost {
 public:
  explicit UiModelHost(ui::App& app) : app_(app.weak()) {}

  void post(std::function<void()> work) override;
  void run_in_background(std::function<void()> work) override;
  void redraw_all_windows() override;
  void notify_manager_observers() override;
  void show_notice(const ml::Notice& notice) override;
  bool window_is_open(ml::WindowHandle window) const override;
  void prompt(ml::WindowHandle window, const ml::Prompt& prompt,
              std::function<void(std::optional<std::size_t>)> answered) override;

 private:
  ui::WeakApp app_;
};

// The host of the application's model manager, made on the first call; `app` must live until the
// process ends.
ml::ModelHost& ui_model_host(ui::App& app);

}  // namespace sound_app::app
