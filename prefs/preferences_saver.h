#pragma once

// The background writer of preferences.json: one thread that always writes the
// newest text it was handed, so two writes never overlap and after a burst of
// updates the file holds the last one.

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace ui {
class App;
}

namespace shell::prefs {

class PreferencesSaver {
 public:
  // Writes one file text; runs on the saver's thread, one call at a time.
  using Sink = std::function<void(const std::string& text)>;

  explicit PreferencesSaver(Sink sink);
  // Finishes the pending write first.
  ~PreferencesSaver();
  PreferencesSaver(const PreferencesSaver&) = delete;
  PreferencesSaver& operator=(const PreferencesSaver&) = delete;

  // Replaces the text waiting to be written and returns at once.
  void submit(std::string text);
  // Waits until nothing waits and nothing is being written.
  void flush();

 private:
  void run(const std::stop_token& stop);

  Sink sink_;
  std::mutex mutex_;
  std::condition_variable_any work_;
  std::condition_variable idle_;
  std::optional<std::string> pending_;
  bool writing_ = false;
  std::jthread thread_;
};

// The sink of the application: `data_folder`/preferences.json through the
// state-file writer; failures are silent. When `set_aside_first` (a file was
// there that the start-up could not read), that file is first renamed to a
// free backup name, with a warning naming it, so the user's settings survive.
// Without a data folder nothing is written.
PreferencesSaver::Sink preferences_file_sink(std::optional<std::filesystem::path> data_folder, bool set_aside_first);

// The saver the application's saves go to (the app host installs it).
struct PreferencesSaving {
  std::shared_ptr<PreferencesSaver> saver;
};
void install_preferences_saver(ui::App& app, PreferencesSaver::Sink sink);
// The quit path: waits for a save still running or waiting.
void flush_preferences_saves(ui::App& app);

}  // namespace shell::prefs
