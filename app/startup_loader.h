#pragma once

// The loader thread of the application mode: reads the small state files while
// the platform application is being created; the app host joins it once the
// application has launched.

#include <expected>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "prefs/startup_state.h"

namespace sound_app::app {

class StartupLoader {
 public:
  // Runs `load` on a new thread; a thread that cannot start ends the process
  // with "failed to spawn thread". A throwing `load` leaves the panic note and
  // hands the failure to join().
  explicit StartupLoader(std::function<shell::prefs::StartupState()> load);
  StartupLoader(StartupLoader&&) = default;
  StartupLoader& operator=(StartupLoader&&) = default;
  ~StartupLoader();

  // Waits for the thread; the loaded state or the text of its failure. Once only.
  [[nodiscard]] std::expected<shell::prefs::StartupState, std::string> join();

 private:
  std::future<shell::prefs::StartupState> result_;
  std::thread thread_;
};

}  // namespace sound_app::app
