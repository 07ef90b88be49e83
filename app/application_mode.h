#pragma once

// The application mode of main: logging, the panic note, the documents named
// on the command line, the loader thread and the two channels, then the
// platform application with its open-files handler and its event loop.

#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/launch_requests.h"
#include "app/startup_loader.h"
#include "base/channel.h"
#include "base/log.h"
#include "ui/app.h"

namespace sound_app::app {

// What the init callback owns and hands to the app host.
struct StartupHandover {
  std::vector<std::filesystem::path> documents;
  StartupLoader loader;
  base::Sender<QuitRequest> quit_sender;
  base::Receiver<QuitRequest> quit_receiver;
  base::Receiver<OpenRequest> open_receiver;
  // The arguments hold "--demo": the first window opens the demo session.
  bool open_demo = false;
};

// The user-interface framework as the application mode sees it; Qt in the
// program, a fake in tests.
class ApplicationFramework {
 public:
  virtual ~ApplicationFramework() = default;
  virtual void create_application() = 0;
  // Called on the main thread with the URLs of the files the system asks to open.
  virtual void set_open_files_handler(std::function<void(std::vector<std::string>)> handler) = 0;
  // Runs the event loop; `launched` is called once, on the main thread, when
  // the application has finished launching. Returns when the loop ends.
  virtual void run(std::function<void(ui::App&)> launched) = 0;
};

// The steps before the framework, in their order; the program's own by default.
struct ApplicationSteps {
  std::function<void()> set_app;
  std::function<base::log::Level()> read_log_level;
  std::function<void(base::log::Level)> start_logging;
  std::function<void()> install_panic_note;
  std::function<shell::prefs::StartupState()> load_app_state_files;
  // The app host's launch, handed what main made once the application has launched.
  std::function<void(StartupHandover, ui::App&)> launch;
};
ApplicationSteps program_application_steps();

// The arguments that name existing regular files or folders (links followed), in order; the
// editor says why a folder does not open.
std::vector<std::filesystem::path> documents_to_open(std::span<const std::string_view> arguments);

// Runs the mode; the exit status, 0 once the event loop has returned.
int run_application_mode(std::span<const std::string_view> arguments, ApplicationFramework& framework,
                         const ApplicationSteps& steps);

}  // namespace sound_app::app
