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

#include "prefs/window_state.h"

namespace sound_app::app {

// The state files read at start-up. The preferences and the recent documents
// join when the settings subsystem reads them; until then the program runs with
// the default preferences and no recent documents.
struct LoadedAppState {
  std::optional<shell::prefs::WindowState> window;
};

// What the start-up files of the data folder give.
LoadedAppState load_app_state_files(const std::optional<std::filesystem::path>& data_folder);

class StartupLoader {
 public:
  // Runs `load` on a new thread; a thread that cannot start ends the process
  // with "failed to spawn thread". A throwing `load` leaves the panic note and
  // hands the failure to join().
  explicit StartupLoader(std::function<LoadedAppState()> load);
  StartupLoader(StartupLoader&&) = default;
  StartupLoader& operator=(StartupLoader&&) = default;
  ~StartupLoader();

  // Waits for the thread; the loaded state or the text of its failure. Once only.
  [[nodiscard]] std::expected<LoadedAppState, std::string> join();

 private:
  std::future<LoadedAppState> result_;
  std::thread thread_;
};

}  // namespace sound_app::app
