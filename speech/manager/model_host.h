#pragma once

// What the model manager needs of the application framework, as one narrow interface that the
// app host binds to its executors, windows, notices and prompts (and tests script).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "speech/jobs/main_thread.h"

namespace ml {

// A window that may have closed since the handle was taken.
using WindowHandle = std::uint64_t;

struct Notice {
  std::string message;
  bool error = false;

  bool operator==(const Notice&) const = default;
};

// A modal question in a window, at the informational level.
struct Prompt {
  std::string title;
  std::string detail;
  std::vector<std::string> answers;

  bool operator==(const Prompt&) const = default;
};

class ModelHost : public virtual doc::jobs::MainThread {
 public:
  // Runs work on the background executor; the caller does not wait for it.
  virtual void run_in_background(std::function<void()> work) = 0;
  virtual void redraw_all_windows() = 0;
  // Tells the observers of the model manager that it changed.
  virtual void notify_manager_observers() = 0;
  // Makes the notice the window-wide one (an error stays until closed).
  virtual void show_notice(const Notice& notice) = 0;
  virtual bool window_is_open(WindowHandle window) const = 0;
  // Shows the prompt in the window; `answered` gets the chosen answer's index later, on the
  // main thread, or nothing when the prompt went away unanswered.
  virtual void prompt(WindowHandle window, const Prompt& prompt,
                      std::function<void(std::optional<std::size_t>)> answered) = 0;
};

}  // namespace ml
