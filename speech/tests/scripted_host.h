#pragma once

// The model host of the tests: main-thread work and background work wait until the test runs
// them; notices, prompts, redraws and observer calls are recorded; windows open and close as
// the test says.

#include <set>
#include <vector>

#include "speech/manager/model_host.h"
#include "speech/tests/queued_main_thread.h"

namespace ml::testing {

class ScriptedHost final : public ModelHost, public QueuedMainThread {
 public:
  struct AskedPrompt {
    WindowHandle window;
    Prompt prompt;
    std::function<void(std::optional<std::size_t>)> answered;
  };

  void run_in_background(std::function<void()> work) override { background.push_back(std::move(work)); }
  void redraw_all_windows() override { ++redraws; }
  void notify_manager_observers() override { ++observer_calls; }
  void show_notice(const Notice& notice) override { notices.push_back(notice); }
  bool window_is_open(WindowHandle window) const override { return open_windows.contains(window); }
  void prompt(WindowHandle window, const Prompt& shown,
              std::function<void(std::optional<std::size_t>)> answered) override {
    prompts.push_back({window, shown, std::move(answered)});
  }

  // Pumps the main thread until `done` holds (up to 20 s of waiting for work).
  template <class Done>
  bool run_until(Done done) {
    while (!done()) {
      if (run_pending() == 0 && !wait_and_run()) {
        return false;
      }
    }
    return true;
  }

  std::vector<std::function<void()>> background;
  std::vector<Notice> notices;
  std::vector<AskedPrompt> prompts;
  std::set<WindowHandle> open_windows{1, 2};
  int redraws = 0;
  int observer_calls = 0;
};

}  // namespace ml::testing
