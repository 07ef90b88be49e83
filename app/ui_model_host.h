#pragma once

// The model manager's host on the user-interface layer: the main queue, background executor,
// windows, notice and window prompts of the app that is running (`ui::running_app`), so that it
// serves the process's one model manager for as long as an app runs and does nothing after.

#include "speech/manager/model_host.h"

namespace sound_app::app {

class UiModelHost final : public ml::ModelHost {
 public:
  void post(std::function<void()> work) override;
  void run_in_background(std::function<void()> work) override;
  void redraw_all_windows() override;
  void notify_manager_observers() override;
  void show_notice(const ml::Notice& notice) override;
  bool window_is_open(ml::WindowHandle window) const override;
  void prompt(ml::WindowHandle window, const ml::Prompt& prompt,
              std::function<void(std::optional<std::size_t>)> answered) override;
};

// The host of the application's model manager: one for the process.
ml::ModelHost& ui_model_host();

}  // namespace sound_app::app
