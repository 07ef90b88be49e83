/*
 * Runs the load as a packaged task on its own thread, so that its state or its exception reaches
 * join() through the future.
 */
#include "app/startup_loader.h"

#include <exception>
#include <system_error>

#include "base/panic_note.h"

namespace sound_app::app {

StartupLoader::StartupLoader(std::function<shell::prefs::StartupState()> load) {
  std::packaged_task<shell::prefs::StartupState()> task([load = std::move(load)] {
    try {
      return load();
    } catch (...) {
      // Noted on the loader thread; the rethrow then lets the task store the exception.
      base::note_panic(std::current_exception());
      throw;
    }
  });
  // Taken before the task is moved into the thread.
  result_ = task.get_future();
  try {
    thread_ = std::thread(std::move(task));
  } catch (const std::system_error&) {
    base::fatal("failed to spawn thread");
  }
}

StartupLoader::~StartupLoader() {
  if (thread_.joinable()) {
    thread_.join();
  }
}

std::expected<shell::prefs::StartupState, std::string> StartupLoader::join() {
  if (thread_.joinable()) {
    thread_.join();
  }
  try {
    // Empties the future, hence one call only.
    return result_.get();
  } catch (const std::exception& error) {
    return std::unexpected(std::string(error.what()));
  } catch (...) {
    return std::unexpected(std::string(base::kNonStringPanicPayload));
  }
}

}  // namespace sound_app::app
