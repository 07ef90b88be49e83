/*
 * Starts the application and stays in its event loop until that ends. The work before the
 * framework goes through replaceable steps, whose order run_application_mode fixes. What it
 * prepares, namely documents, loader and channel ends, travels in one StartupHandover that the
 * launch callback takes over.
 */
#include "app/application_mode.h"

#include "app/orvandel_app.h"
#include "app/shell_app.h"
#include "app/shell_run.h"
#include "audio/folder_scan.h"
#include "base/file_logger.h"
#include "base/panic_note.h"
#include "editor/documents/dropped_files.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace sound_app::app {

ApplicationSteps program_application_steps() {
  return ApplicationSteps{
      .set_app = [] { shell::set_app(orvandel_app()); },
      .read_log_level = [] { return base::log::level_from_environment(); },
      .start_logging =
          [](base::log::Level level) {
            // The file is opened before the logger is installed, as installing gives the pointer
            // away.
            auto logger = std::make_shared<base::log::FileLogger>();
            logger->open_log_file(shell::logs_folder());
            base::log::install_logger(std::move(logger), level);
          },
      .install_panic_note = [] { base::install_panic_note(shell::data_folder()); },
      .load_app_state_files = [] { return shell::prefs::load_app_state_files(shell::data_folder()); },
      .launch = [](StartupHandover handover,
                   ui::App& app) { shell::run(std::move(handover), app, shell::program_launch_neighbours()); },
  };
}

std::vector<std::filesystem::path> documents_to_open(std::span<const std::string_view> arguments) {
  audio::PathClassifier classifier(std::vector<std::filesystem::path>(arguments.begin(), arguments.end()));
  std::vector<std::filesystem::path> documents;
  // The classifier yields one accepted path at a time, and an empty result ends the list.
  while (auto path = audio::classify_paths_next(classifier)) {
    documents.push_back(std::move(*path));
  }
  return documents;
}

int run_application_mode(std::span<const std::string_view> arguments, ApplicationFramework& framework,
                         const ApplicationSteps& steps) {
  steps.set_app();
  const base::log::Level level = steps.read_log_level();
  steps.start_logging(level);
  steps.install_panic_note();
  std::vector<std::filesystem::path> documents = documents_to_open(arguments);
  StartupLoader loader(steps.load_app_state_files);
  auto open_channel = base::make_channel<OpenRequest>();
  auto quit_channel = base::make_channel<QuitRequest>();
  framework.create_application();
  // The handler is set before the loop runs and keeps its own copy of the sender; the matching
  // receiver goes into the handover.
  framework.set_open_files_handler([open_sender = open_channel.first](std::vector<std::string> urls) {
    editor::file_urls_to_paths(open_sender, urls);
  });
  const bool open_demo = std::ranges::find(arguments, std::string_view("--demo")) != arguments.end();
  // std::function needs a callable that can be copied, so the handover sits behind a shared
  // pointer. The values are given by position and must follow the order of the struct's fields.
  auto handover = std::make_shared<std::optional<StartupHandover>>(StartupHandover{
      std::move(documents), std::move(loader), std::move(quit_channel.first),
      std::move(quit_channel.second), std::move(open_channel.second), open_demo});
  // steps is held by reference, so it must outlive the loop. The exchange empties the optional
  // before launching, so a second call would do nothing.
  framework.run([handover, &steps](ui::App& app) {
    if (*handover) steps.launch(*std::exchange(*handover, std::nullopt), app);
  });
  return 0;
}

}  // namespace sound_app::app
